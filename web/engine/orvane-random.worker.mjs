// Module Worker entry of orvane-random:
//   new Worker(new URL('orvane-random/orvane-random.worker.mjs', import.meta.url), {type: 'module'})
// Its .wasm is orvane-random.wasm beside this script, or the URL given as the "wasm"
// parameter of the Worker's URL.
import createModule, {serveWorker} from './orvane-random.mjs';

serveWorker(createModule, new URL('./orvane-random.wasm', import.meta.url));
