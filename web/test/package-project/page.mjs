// A small page bundled by esbuild from the installed package: orvane plays
// itself for a few plies in a module Worker, orvane-random answers in a
// classic Worker, and a wrong .wasm location is reported as such.
import {createEngine} from 'orvane';
// esbuild's file loader copies the .wasm into the bundle and gives its URL.
import wasmUrl from 'orvane/orvane.wasm';

import {bestmove} from './bestmove.mjs';

const PLIES = 12;

async function main() {
  const show = document.getElementById('moves');
  const worker = new Worker(`./worker.js?wasm=${encodeURIComponent(wasmUrl)}`, {type: 'module'});
  const engine = await createEngine('orvane', {worker});
  engine.send('uci\nsetoption name UCI_Variant value gothic\nucinewgame');
  const moves = [];
  while (moves.length < PLIES) {
    const move = await bestmove(engine, 'startpos', moves, 'go movetime 50');
    if (move === '0000') break;
    moves.push(move);
    show.textContent = moves.join(' ');
  }
  engine.quit();

  const classic = await createEngine('orvane-random', {worker: new Worker('./orvane-random.js')});
  const answer = await bestmove(classic, 'startpos', ['e2e4'], 'go movetime 50');
  classic.terminate();

  let wrongWasm = '';
  try {
    await createEngine('orvane', {worker: new Worker('./worker.js?wasm=index.html', {type: 'module'})});
  } catch (error) {
    wrongWasm = error.message;
  }
  Object.assign(document.body.dataset, {moves: moves.join(' '), classic: answer, wrongWasm, state: 'done'});
}

main().catch((error) => Object.assign(document.body.dataset, {state: 'failed', error: error.message}));
