// createEngine with a .wasm location that is wrong: node wrong-wasm.mjs PATH
// prints the error it rejects with.
import {createEngine} from 'orvane';

createEngine('orvane', {wasm: process.argv[2]}).then(
  (engine) => {
    console.log('started');
    engine.terminate();
  },
  (error) => console.log(error.message),
);
