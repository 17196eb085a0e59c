// The module Worker of the page, bundled on its own.
import 'orvane/orvane.worker.mjs';
