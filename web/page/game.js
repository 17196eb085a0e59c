// The game record of the page: reading FEN text, random start setups, move
// names for people (SAN), the end of a game and its PGN. Which moves are legal,
// and whether a side is in check, always comes from the engine's rules query;
// nothing here decides a rule of movement.

export const FILES = 'abcdefghij';

// The variants of the engine by UCI name: board width, random start, and the
// name that PGN readers know (none for orthodox chess).
export const VARIANTS = {
  chess: {files: 8, random: false, pgn: null, title: 'Chess'},
  fischerandom: {files: 8, random: true, pgn: 'Chess960', title: 'Chess960'},
  capablanca: {files: 10, random: false, pgn: 'Capablanca', title: 'Capablanca chess'},
  caparandom: {files: 10, random: true, pgn: 'Caparandom', title: 'Capablanca random'},
  gothic: {files: 10, random: false, pgn: 'Gothic', title: 'Gothic chess'},
};

export const PIECE_NAMES = {
  p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', a: 'archbishop', c: 'chancellor', q: 'queen', k: 'king',
};

// Square name -> piece letter for the occupied squares of a FEN.
export function placement(fen) {
  const board = new Map();
  const rows = fen.trim().split(/\s+/)[0].split('/');
  rows.forEach((row, index) => {
    const rank = 8 - index;
    let file = 0;
    for (const token of row.match(/\d+|./g) || []) {
      if (/^\d+$/.test(token)) {
        file += Number(token);
      } else {
        if (file < FILES.length) board.set(`${FILES[file]}${rank}`, token);
        file += 1;
      }
    }
  });
  return board;
}

// The fields of a FEN as the engine writes them.
export function fenFields(fen) {
  const [board, side, castling, enPassant, halfMoves, fullMoves] = fen.trim().split(/\s+/);
  return {board, side, castling, enPassant, halfMoves: Number(halfMoves), fullMoves: Number(fullMoves)};
}

// Looks at the shape of a pasted FEN only (ranks, widths, letters, kings,
// fields) and returns what is wrong with it for a person, or '' when the
// engine may be asked. The engine has the last word.
export function fenShapeError(fen, variant) {
  const fields = fen.trim().split(/\s+/);
  if (fields.length === 1 && fields[0] === '') return 'Paste a FEN first.';
  if (fields.length < 4) return `A FEN needs at least four fields (placement, side to move, castling, en passant); this one has ${fields.length}.`;
  if (fields.length > 6) return `A FEN has six fields; this one has ${fields.length}.`;
  const rows = fields[0].split('/');
  if (rows.length !== 8) return `The placement must have 8 ranks separated by '/'; it has ${rows.length}.`;
  const width = VARIANTS[variant].files;
  for (const [index, row] of rows.entries()) {
    let squares = 0;
    for (const token of row.match(/\d+|./g) || []) {
      if (/^\d+$/.test(token)) squares += Number(token);
      else if (/^[pnbracqkPNBRACQK]$/.test(token)) squares += 1;
      else return `'${token}' on rank ${8 - index} is not a piece letter (P N B R A C Q K, lower case for black).`;
    }
    if (squares !== width)
      return `Rank ${8 - index} has ${squares} squares, but ${VARIANTS[variant].title} is played on ${width} files.`;
  }
  if (/[pP]/.test(rows[0] + rows[7])) return 'Pawns cannot stand on the first or the last rank.';
  if (width === 8 && /[acAC]/.test(fields[0]))
    return `Archbishops and chancellors are played on 10x8 boards only, not in ${VARIANTS[variant].title}.`;
  for (const [king, colour] of [['K', 'White'], ['k', 'Black']]) {
    const count = [...fields[0]].filter((c) => c === king).length;
    if (count !== 1) return `${colour} must have exactly one king; this FEN has ${count}.`;
  }
  if (fields[1] !== 'w' && fields[1] !== 'b') return `The side to move must be 'w' or 'b', not '${fields[1]}'.`;
  if (!/^(-|[KQkqA-Ja-j]+)$/.test(fields[2]))
    return `The castling field '${fields[2]}' must be '-' or letters out of KQkq and the rook files.`;
  if (!/^(-|[a-j][36])$/.test(fields[3])) return `The en passant field '${fields[3]}' must be '-' or a square on rank 3 or 6.`;
  for (const [index, name] of [[4, 'half-move clock'], [5, 'move number']])
    if (fields[index] !== undefined && !/^\d+$/.test(fields[index]))
      return `The ${name} '${fields[index]}' is not a number.`;
  return '';
}

// The same position with the other side to move (and no en-passant square):
// the rules query's check flag for it tells whether the side that is not to
// move stands in check, which no game can reach.
export function otherSideToMove(fen) {
  const fields = fen.trim().split(/\s+/);
  fields[1] = fields[1] === 'w' ? 'b' : 'w';
  fields[3] = '-';
  return fields.join(' ');
}

// A FEN with the counters added when a pasted one leaves them out.
export function completeFen(fen) {
  const fields = fen.trim().split(/\s+/);
  if (fields.length === 4) fields.push('0');
  if (fields.length === 5) fields.push('1');
  return fields.join(' ');
}

// White's back rank of a random start: bishops on opposite colours, the king
// between the rooks; on ten files the archbishop and chancellor as well.
// random() returns a number in [0, 1), as Math.random does.
export function randomBackRank(files, random = Math.random) {
  const pick = (n) => Math.floor(random() * n);
  const rank = new Array(files).fill(null);
  rank[2 * pick(files / 2)] = 'B';
  rank[2 * pick(files / 2) + 1] = 'B';
  const pieces = ['Q', 'N', 'N'].concat(files === 10 ? ['A', 'C'] : []);
  for (const piece of pieces) {
    const free = [...rank.keys()].filter((f) => rank[f] === null);
    rank[free[pick(free.length)]] = piece;
  }
  const rest = [...rank.keys()].filter((f) => rank[f] === null);
  'RKR'.split('').forEach((piece, i) => { rank[rest[i]] = piece; });
  return rank.join('');
}

// The start FEN of a back rank, mirrored for black, castling written as the
// rook files (which the engine reads whatever the setup), king side first.
export function setupFen(backRank) {
  const files = backRank.length;
  const rooks = [...backRank].flatMap((p, f) => (p === 'R' ? [f] : []));
  const castling = FILES[rooks[1]].toUpperCase() + FILES[rooks[0]].toUpperCase() + FILES[rooks[1]] + FILES[rooks[0]];
  const empty = String(files);
  return `${backRank.toLowerCase()}/${'p'.repeat(files)}/${empty}/${empty}/${empty}/${empty}/` +
      `${'P'.repeat(files)}/${backRank} w ${castling} - 0 1`;
}

const isWhite = (letter) => letter === letter.toUpperCase();

// When the move is a castling in the variant's notation, 'king' or 'queen'
// (the side of the rook); else null. position: {fen}.
export function castlingSide(position, move, variant) {
  const board = placement(position.fen);
  const from = move.slice(0, 2);
  const to = move.slice(2, 4);
  const piece = board.get(from);
  if (!piece || piece.toLowerCase() !== 'k' || from[1] !== to[1]) return null;
  const target = board.get(to);
  const ownRook = target && target.toLowerCase() === 'r' && isWhite(target) === isWhite(piece);
  const step = FILES.indexOf(to[0]) - FILES.indexOf(from[0]);
  const castles = VARIANTS[variant].random ? ownRook : Math.abs(step) >= 2;
  if (!castles) return null;
  return step > 0 ? 'king' : 'queen';
}

// The rook square of a castling of the side to move, read from the castling
// field of the engine's FEN (rook-file letters).
function castlingRookSquare(position, side) {
  const {side: toMove, castling} = fenFields(position.fen);
  const rank = toMove === 'w' ? '1' : '8';
  const board = placement(position.fen);
  const kingFile = [...FILES].findIndex((f) => board.get(f + rank) === (toMove === 'w' ? 'K' : 'k'));
  for (const letter of castling) {
    if ((toMove === 'w') !== isWhite(letter) || !/[a-jA-J]/.test(letter)) continue;
    const file = FILES.indexOf(letter.toLowerCase());
    if ((side === 'king') === file > kingFile) return FILES[file] + rank;
  }
  return null;
}

// Where a person may drop a piece for each legal move: the move's own target
// square, and for a castling also the other usual form (king onto its rook in
// chess, Capablanca and Gothic; king onto its castling square in the random
// variants), when no other move of the king goes there.
// Returns {dests: Map from -> [to], choices: Map "fromto" -> [moves]}.
export function dropTargets(position, variant) {
  const choices = new Map();
  const add = (from, to, move) => {
    const key = from + to;
    if (!choices.has(key)) choices.set(key, []);
    if (!choices.get(key).includes(move)) choices.get(key).push(move);
  };
  for (const move of position.moves) add(move.slice(0, 2), move.slice(2, 4), move);
  for (const move of position.moves) {
    const side = castlingSide(position, move, variant);
    if (!side) continue;
    const from = move.slice(0, 2);
    const other = VARIANTS[variant].random
      ? (side === 'king' ? (VARIANTS[variant].files === 10 ? 'i' : 'g') : 'c') + from[1]
      : castlingRookSquare(position, side);
    if (other && other !== from && !choices.has(from + other)) add(from, other, move);
  }
  const dests = new Map();
  for (const key of choices.keys()) {
    const from = key.slice(0, 2);
    if (!dests.has(from)) dests.set(from, []);
    dests.get(from).push(key.slice(2, 4));
  }
  return {dests, choices};
}

// The key under which a position counts for repetition: placement, side to
// move, castling rights, and the en-passant square only when a pawn can take
// there.
export function repetitionKey(position) {
  const {board, side, castling, enPassant} = fenFields(position.fen);
  const pieces = placement(position.fen);
  const pawn = side === 'w' ? 'P' : 'p';
  const canTake = enPassant !== '-' &&
      position.moves.some((m) => m.slice(2, 4) === enPassant && pieces.get(m.slice(0, 2)) === pawn);
  return `${board} ${side} ${castling} ${canTake ? enPassant : '-'}`;
}

// How the game stands after its last position: null while it goes on, else
// {result: '1-0' | '0-1' | '1/2-1/2', reason}. positions: every position of
// the game from the start, each as the rules query returned it.
export function gameOutcome(positions) {
  const last = positions[positions.length - 1];
  const {side, halfMoves} = fenFields(last.fen);
  if (last.checkmate) return {result: side === 'w' ? '0-1' : '1-0', reason: 'checkmate'};
  if (last.stalemate || last.moves.length === 0) return {result: '1/2-1/2', reason: 'stalemate'};
  if (halfMoves >= 100) return {result: '1/2-1/2', reason: 'fifty-move rule'};
  const key = repetitionKey(last);
  if (positions.filter((p) => repetitionKey(p) === key).length >= 3)
    return {result: '1/2-1/2', reason: 'threefold repetition'};
  return null;
}

// The move in standard algebraic notation: piece letter, the file or rank
// that tells it from a twin, x for a capture, =X for a promotion, + or # from
// the position after it.
export function san(position, move, variant, after) {
  const suffix = after && after.checkmate ? '#' : after && after.check ? '+' : '';
  const side = castlingSide(position, move, variant);
  if (side) return (side === 'king' ? 'O-O' : 'O-O-O') + suffix;
  const board = placement(position.fen);
  const from = move.slice(0, 2);
  const to = move.slice(2, 4);
  const piece = board.get(from) || '?';
  const target = board.get(to);
  const promotion = move.length > 4 ? '=' + move[4].toUpperCase() : '';
  if (piece.toLowerCase() === 'p') {
    return (from[0] !== to[0] ? `${from[0]}x` : '') + to + promotion + suffix;
  }
  const twins = position.moves.filter((m) => m !== move && m.slice(2, 4) === to && m.slice(0, 2) !== from &&
      board.get(m.slice(0, 2)) === piece && !castlingSide(position, m, variant)).map((m) => m.slice(0, 2));
  let which = '';
  if (twins.length > 0) {
    if (!twins.some((s) => s[0] === from[0])) which = from[0];
    else if (!twins.some((s) => s[1] === from[1])) which = from[1];
    else which = from;
  }
  return piece.toUpperCase() + which + (target ? 'x' : '') + to + promotion + suffix;
}

// The castling field in the form most readers take (X-FEN): K or Q for the
// outermost rook on that side of the king, the rook's file letter otherwise.
export function xfen(fen) {
  const fields = fen.trim().split(/\s+/);
  if (fields[2] === '-') return fields.join(' ');
  const board = placement(fen);
  const write = (letters, white) => {
    const rank = white ? '1' : '8';
    const rook = white ? 'R' : 'r';
    const kingFile = [...FILES].findIndex((f) => board.get(f + rank) === (white ? 'K' : 'k'));
    const rookFiles = [...FILES].flatMap((f, i) => (board.get(f + rank) === rook ? [i] : []));
    let king = '';
    let queen = '';
    for (const letter of letters) {
      if (letter === 'K' || letter === 'k' || letter === 'Q' || letter === 'q') {
        (letter.toLowerCase() === 'k' ? (king = letter) : (queen = letter));
        continue;
      }
      const file = FILES.indexOf(letter.toLowerCase());
      if (file > kingFile) king = Math.max(...rookFiles) === file ? (white ? 'K' : 'k') : letter;
      else queen = Math.min(...rookFiles) === file ? (white ? 'Q' : 'q') : letter;
    }
    return king + queen;
  };
  fields[2] = write([...fields[2]].filter(isWhite), true) + write([...fields[2]].filter((c) => !isWhite(c)), false);
  return fields.join(' ');
}

function pgnString(text) {
  return String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
}

// The game as PGN text. game: {variant, startFen, standardStart, sans,
// result, white, black, date}; the FEN tag (with SetUp) appears for every
// start but the variant's own, the Variant tag for every variant but chess.
export function pgn(game) {
  const tags = [
    ['Event', 'Orvane web game'],
    ['Site', 'Orvane web page'],
    ['Date', game.date],
    ['Round', '-'],
    ['White', game.white],
    ['Black', game.black],
    ['Result', game.result || '*'],
  ];
  const name = VARIANTS[game.variant].pgn;
  if (name) tags.push(['Variant', name]);
  if (!game.standardStart) tags.push(['SetUp', '1'], ['FEN', xfen(game.startFen)]);
  let text = tags.map(([key, value]) => `[${key} "${pgnString(value)}"]`).join('\n') + '\n\n';
  const {side, fullMoves} = fenFields(game.startFen);
  let number = fullMoves || 1;
  let black = side === 'b';
  const words = [];
  game.sans.forEach((move, index) => {
    if (!black) words.push(`${number}.`);
    else if (index === 0) words.push(`${number}...`);
    words.push(move);
    if (black) number += 1;
    black = !black;
  });
  words.push(game.result || '*');
  const lines = [];
  let line = '';
  for (const word of words) {
    if (line && line.length + 1 + word.length > 79) {
      lines.push(line);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  lines.push(line);
  return text + lines.join('\n') + '\n';
}
