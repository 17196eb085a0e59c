// A game between the package's two programs in Node, as a user would run it:
//   node game.mjs VARIANT FEN PLIES
// prints the moves as JSON ({moves, ended}); ended is true when the side to
// move had no legal move (bestmove 0000) before PLIES.
import {createEngine} from 'orvane';

import {bestmove} from './bestmove.mjs';

const [variant, fen, plies] = process.argv.slice(2);
const engines = [await createEngine('orvane'), await createEngine('orvane-random')];

for (const engine of engines) engine.send(`uci\nsetoption name UCI_Variant value ${variant}\nucinewgame`);
const moves = [];
let ended = false;
while (moves.length < Number(plies)) {
  const move = await bestmove(engines[moves.length % 2], `fen ${fen}`, moves, 'go wtime 60000 btime 60000');
  if (move === '0000') {
    ended = true;
    break;
  }
  moves.push(move);
}
for (const engine of engines) engine.quit();
console.log(JSON.stringify({moves, ended}));
