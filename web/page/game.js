// The game record of the page: where a piece may be dropped, the PGN, the
// address and the stored copy of a game. Every rule comes from the engine's
// rules query: legal moves and what they do, their SAN, every position of the
// game, its end and why, whether a FEN may be set up, the random starts.
// Nothing here reads a board.

// The variants of the engine by UCI name: board width, whether the start is
// random (the engine draws it), and the name that PGN readers know (none for
// orthodox chess).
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

// The side to move of a FEN, as the page names sides.
export function sideOf(fen) {
  return fen.trim().split(/\s+/)[1] === 'b' ? 'black' : 'white';
}

// Where a person may drop a piece for each legal move of a rules answer: the
// move's own target square, and for a castling also the king's end square
// and its rook's square (whichever the move does not name already), unless
// another move of the king goes there.
// Returns {dests: Map from -> [to], choices: Map "fromto" -> [moves]}.
export function dropTargets(legal) {
  const choices = new Map();
  const add = (from, to, move) => {
    const key = from + to;
    if (!choices.has(key)) choices.set(key, []);
    if (!choices.get(key).includes(move)) choices.get(key).push(move);
  };
  for (const {move} of legal) add(move.slice(0, 2), move.slice(2, 4), move);
  for (const {move, castling, kingTo, rookFrom} of legal) {
    if (!castling) continue;
    const from = move.slice(0, 2);
    for (const other of [kingTo, rookFrom])
      if (other !== from && !choices.has(from + other)) add(from, other, move);
  }
  const dests = new Map();
  for (const key of choices.keys()) {
    const from = key.slice(0, 2);
    if (!dests.has(from)) dests.set(from, []);
    dests.get(from).push(key.slice(2, 4));
  }
  return {dests, choices};
}

function pgnString(text) {
  return String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
}

// The game as PGN text. game: {variant, startXfen, standardStart, sans,
// result, termination, white, black, date}; the FEN tag (with SetUp) appears
// for every start but the variant's own, in X-FEN as the engine writes it,
// and the Variant tag for every variant but chess.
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
  if (!game.standardStart) tags.push(['SetUp', '1'], ['FEN', game.startXfen]);
  if (game.termination) tags.push(['Termination', game.termination]);
  const text = tags.map(([key, value]) => `[${key} "${pgnString(value)}"]`).join('\n') + '\n\n';
  const words = [];
  // A review's NAGs and comments (braces cannot stand inside a comment).
  const notes = game.annotations || null;
  const comment = (text) => words.push(...`{${text.replace(/[{}]/g, '')}}`.split(' '));
  if (notes) comment(notes.summary);
  moveNumbers(game.startXfen, game.sans.length).forEach(({number, black}, index) => {
    if (!black) words.push(`${number}.`);
    else if (index === 0 || (notes && notes.plies[index - 1])) words.push(`${number}...`);
    words.push(game.sans[index]);
    const note = notes && notes.plies[index];
    if (note) {
      words.push(note.nag);
      comment(note.comment);
    }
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

// The move number and side of each of count moves from a start FEN (whose
// move number the engine's set-up check keeps within what readers take).
export function moveNumbers(startFen, count) {
  const fields = startFen.trim().split(/\s+/);
  let number = Number(fields[5]) || 1;
  let black = fields[1] === 'b';
  const out = [];
  for (let i = 0; i < count; i++) {
    out.push({number, black});
    if (black) number += 1;
    black = !black;
  }
  return out;
}

// The clock choices: minutes per side and seconds added per move.
export const TIME_CONTROLS = {
  'none': null,
  '1+0': {minutes: 1, increment: 0},
  '3+2': {minutes: 3, increment: 2},
  '5+3': {minutes: 5, increment: 3},
  '15+10': {minutes: 15, increment: 10},
};

// A clock reading as m:ss (seconds rounded up, so 0:00 means the flag fell).
export function formatClock(ms) {
  const seconds = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

// A score line of the engine ("info ... score cp S" or "score mate N") as
// White sees it: {text, share} with share in [0, 1] for the bar, or null
// when the line carries no score. whiteToMove: the side the engine moved for.
export function readScore(line, whiteToMove) {
  const match = /\bscore (cp|mate) (-?\d+)/.exec(line);
  if (!match) return null;
  const sign = whiteToMove ? 1 : -1;
  const value = Number(match[2]) * sign;
  if (match[1] === 'mate') {
    const winner = value > 0 ? 1 : 0;
    return {text: `${value > 0 ? '+' : '-'}M${Math.abs(value)}`, share: winner};
  }
  const pawns = value / 100;
  return {text: `${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`, share: 1 / (1 + Math.exp(-value / 400))};
}

// The address of a game: its settings (variant, engine, level, clock and the
// player's colour, named as the set-up form's controls), start FEN (left out
// for the variant's own start) and moves; a position alone is a start FEN
// without moves.
export function gameAddress(base, {variant, engineName, level, timeControl, human, startFen, standardStart, moves}) {
  const params = new URLSearchParams({variant, engine: engineName, level: String(level), 'time-control': timeControl,
    color: human});
  if (!standardStart) params.set('fen', startFen);
  if (moves.length) params.set('moves', moves.join(' '));
  return `${base}?${params}`;
}

// The game an address carries, or null: {variant, fen ('startpos' when none
// is given), moves}. Nothing is checked here: the rules query takes or
// refuses what it says.
export function readAddress(search) {
  const params = new URLSearchParams(search);
  if (!params.has('fen') && !params.has('moves')) return null;
  const variant = params.get('variant') || 'chess';
  const moves = (params.get('moves') || '').split(/[\s,]+/).filter(Boolean);
  return {variant, fen: params.get('fen') || 'startpos', moves};
}

// The Elo of a level in a variant, or null. figures: {variant: elos by level}
// (the engine's rules answers carry them as levelElos).
export function levelElo(figures, variant, level) {
  const elo = figures && figures[variant] && figures[variant][String(level)];
  return typeof elo === 'number' ? Math.round(elo) : null;
}

const RESULTS = ['1-0', '0-1', '1/2-1/2'];
const finite = (n) => typeof n === 'number' && Number.isFinite(n);

// Whether a kept clock can be gone on from: both readings plain numbers.
function clockReads(clock) {
  return clock === null || clock === undefined ||
    (typeof clock === 'object' && clock.remaining !== null && typeof clock.remaining === 'object' &&
      finite(clock.remaining.white) && finite(clock.remaining.black));
}

// The game kept in local storage (its JSON text): null when none is kept;
// {error} when it does not parse as a game (wrong types, a time control the
// page does not offer); else the record, with an unknown program or level
// replaced by orvane at level 20, as the page's first script chooses the
// program. What it says of the game itself is the rules query's to check.
export function readKept(text) {
  if (text === null || text === undefined) return null;
  let record;
  try {
    record = JSON.parse(text);
  } catch {
    return {error: 'it is not JSON'};
  }
  if (record === null || typeof record !== 'object') return {error: 'it is no game record'};
  const has = (table, key) => typeof key === 'string' && Object.hasOwn(table, key);
  const problems = [
    [has(VARIANTS, record.variant), 'variant'],
    [Array.isArray(record.moves) && record.moves.every((m) => typeof m === 'string'), 'moves'],
    [typeof record.fen === 'string', 'start'],
    [record.human === 'white' || record.human === 'black', 'colour'],
    [has(TIME_CONTROLS, record.timeControl), 'clock setting'],
    [clockReads(record.clock), 'clocks'],
    [record.outcome === null || record.outcome === undefined ||
      (RESULTS.includes(record.outcome.result) && typeof record.outcome.reason === 'string'), 'result'],
    [record.date === undefined || finite(record.date), 'date'],
  ].filter(([ok]) => !ok).map(([, what]) => what);
  if (problems.length) return {error: `its ${problems.join(', ')} could not be read`};
  const level = Number(record.level);
  return {
    ...record,
    engineName: record.engineName === 'orvane-random' ? 'orvane-random' : 'orvane',
    level: Number.isInteger(level) && level >= 0 && level <= 20 ? level : 20,
    clock: TIME_CONTROLS[record.timeControl] ? record.clock || null : null,
    outcome: record.outcome || null,
  };
}
