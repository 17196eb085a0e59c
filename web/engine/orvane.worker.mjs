// Module Worker entry of orvane:
//   new Worker(new URL('orvane/orvane.worker.mjs', import.meta.url), {type: 'module'})
// Its .wasm is orvane.wasm beside this script, or the URL given as the "wasm"
// parameter of the Worker's URL.
import createModule, {serveWorker} from './orvane.mjs';

serveWorker(createModule, new URL('./orvane.wasm', import.meta.url));
