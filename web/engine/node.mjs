// createEngine in Node: the engine on a worker thread, its .wasm read from
// the package folder (no fetch, no flags).
//
//   import {createEngine} from 'orvane';
//   const engine = await createEngine('orvane');
//   engine.on('line', (line) => console.log(line));
//   engine.send('uci');
//   ...
//   engine.quit();   // or engine.terminate(); a running engine keeps Node alive
//
// options.wasm: a path or file: URL of the .wasm, when not the package's own.
import {fileURLToPath} from 'node:url';
import {Worker} from 'node:worker_threads';

import {OrvaneEngine, checkName} from './engine.mjs';

export async function createEngine(name = 'orvane', options = {}) {
  checkName(name);
  const wasm = options.wasm === undefined ? new URL(`./${name}.wasm`, import.meta.url) : options.wasm;
  const path = wasm instanceof URL || String(wasm).startsWith('file:') ? fileURLToPath(wasm) : String(wasm);
  const worker = new Worker(new URL('./node-worker.mjs', import.meta.url), {workerData: {name, wasm: path}});
  const engine = new OrvaneEngine({
    post: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    listen(onMessage, onError, onExit) {
      worker.on('message', onMessage);
      worker.on('error', onError);
      worker.on('exit', onExit);
    },
  });
  // An engine that cannot start is of no use: its Worker ends with the error.
  return engine.ready().catch((error) => {
    engine.terminate();
    throw error;
  });
}

export {OrvaneEngine};
