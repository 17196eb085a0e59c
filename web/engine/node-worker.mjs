// The worker thread of createEngine in Node (node.mjs): one program, its
// .wasm read with fs.
import {readFile} from 'node:fs/promises';
import {parentPort, workerData} from 'node:worker_threads';

const programs = {
  orvane: () => import('./orvane.mjs'),
  'orvane-random': () => import('./orvane-random.mjs'),
};
const {default: createModule, serve} = await programs[workerData.name]();
const receive = serve(createModule, {
  where: workerData.wasm,
  post: (data) => parentPort.postMessage(data),
  // After "quit" the thread ends once the lines already posted are out.
  close: () => parentPort.close(),
  load: () =>
    readFile(workerData.wasm).catch((error) => {
      throw new Error(`reading ${workerData.wasm} failed (${error.code || error.message}); name the .wasm with the wasm option of createEngine`);
    }),
});
parentPort.on('message', receive);
