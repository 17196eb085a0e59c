// createEngine in the browser: the engine in a module Worker of this package.
//
//   import {createEngine} from 'orvane';
//   const engine = await createEngine('orvane');
//   engine.on('line', (line) => console.log(line));
//   engine.send('uci');
//
// options.worker: a Worker you made yourself from one of the package's
// entries (for bundlers that do not follow new URL(..., import.meta.url));
// options.wasm: where the .wasm is served, when not beside the Worker script.
import {OrvaneEngine, checkName} from './engine.mjs';

// Written out per program, so that bundlers that follow this pattern find both.
function defaultWorkerUrl(name) {
  return name === 'orvane'
    ? new URL('./orvane.worker.mjs', import.meta.url)
    : new URL('./orvane-random.worker.mjs', import.meta.url);
}

function workerUrl(name, wasm) {
  const url = defaultWorkerUrl(checkName(name));
  const base = globalThis.document ? document.baseURI : globalThis.location.href;
  if (wasm !== undefined) url.searchParams.set('wasm', new URL(String(wasm), base).href);
  return url;
}

export async function createEngine(name = 'orvane', options = {}) {
  checkName(name);
  const worker = options.worker || new Worker(workerUrl(name, options.wasm), {type: 'module'});
  const engine = new OrvaneEngine({
    post: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    listen(onMessage, onError) {
      worker.addEventListener('message', (event) => onMessage(event.data));
      worker.addEventListener('error', (event) => onError(new Error(`orvane: ${event.message || 'the Worker failed to load'}`)));
    },
  });
  // An engine that cannot start is of no use: its Worker ends with the error.
  return engine.ready().catch((error) => {
    engine.terminate();
    throw error;
  });
}

export {OrvaneEngine};
