// PGN readers from npm as the judges of the page's game records: chess.js
// for chess games, chessops for chess and Chess960 (neither knows the 10x8
// variants). Each returns the placement and side to move after every move it
// read, or throws with the reader's own complaint.
import {Chess} from 'chess.js';
import {makeFen} from 'chessops/fen';
import {parsePgn, startingPosition} from 'chessops/pgn';
import {parseSan} from 'chessops/san';

const placementAndSide = (fen) => fen.split(' ').slice(0, 2).join(' ');

export function readWithChessops(text) {
  const games = parsePgn(text);
  if (games.length !== 1) throw new Error(`chessops read ${games.length} games`);
  const start = startingPosition(games[0].headers);
  if (start.isErr) throw new Error(`chessops refuses the start: ${start.error.message}`);
  const pos = start.value;
  const positions = [];
  for (const node of games[0].moves.mainline()) {
    const move = parseSan(pos, node.san);
    if (!move) throw new Error(`chessops refuses ${node.san} in ${makeFen(pos.toSetup())}`);
    pos.play(move);
    positions.push(placementAndSide(makeFen(pos.toSetup())));
  }
  return positions;
}

export function readWithChessJs(text) {
  const chess = new Chess();
  chess.loadPgn(text);  // throws on anything it refuses
  return chess.history({verbose: true}).map((move) => placementAndSide(move.after));
}

// The placement and side to move of each position after the first, from
// the FENs of a rules answer.
export function positionsOf(fens) {
  return fens.slice(1).map(placementAndSide);
}
