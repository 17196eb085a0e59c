// The page's game record without a browser: random setups, move names, the
// end of a game, drop targets for castling, FEN shape checks and PGN. The
// positions are written by hand the way the rules query returns them.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {
  castlingSide, dropTargets, fenShapeError, gameOutcome, pgn, placement, randomBackRank, repetitionKey, san,
  setupFen, xfen,
} from '../page/game.js';

// A seeded generator, so that a failure can be replayed.
function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

test('random back ranks: bishops on opposite colours, king between the rooks, every piece once', () => {
  for (const files of [8, 10]) {
    const random = seeded(files);
    const seen = new Set();
    for (let i = 0; i < 2000; i++) {
      const rank = randomBackRank(files, random);
      seen.add(rank);
      const expected = files === 8 ? 'BBKNNQRR' : 'ABBCKNNQRR';
      assert.equal([...rank].sort().join(''), expected, rank);
      const bishops = [...rank].flatMap((p, f) => (p === 'B' ? [f % 2] : []));
      assert.notEqual(bishops[0], bishops[1], `bishops on one colour: ${rank}`);
      assert.match(rank, /R.*K.*R/, rank);
    }
    // 960 setups on 8 files; the draw must reach many of them.
    assert.ok(seen.size > (files === 8 ? 700 : 1500), `only ${seen.size} setups`);
  }
});

test('a setup FEN writes the rook files, king side first, and mirrors black', () => {
  assert.equal(setupFen('BQNBRKRN'), 'bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1');
  assert.equal(setupFen('RNABQKBCNR'),
    'rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w JAja - 0 1');
});

test('placement reads 8 and 10 files, with the compound pieces', () => {
  const board = placement('rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w JAja - 0 1');
  assert.equal(board.size, 40);
  assert.equal(board.get('c1'), 'A');
  assert.equal(board.get('h8'), 'c');
  assert.equal(board.get('j1'), 'R');
});

const CHESS_START = {
  fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1',
  moves: ['a2a3', 'a2a4', 'b1a3', 'b1c3', 'g1f3', 'g1h3', 'e2e4'],
};

test('move names: castling, twins, captures, promotions, check and mate', () => {
  const castle = {fen: 'r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1', moves: ['e1g1', 'e1c1', 'e1f1', 'a1a8', 'h1h8']};
  const knights = {fen: '4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1', moves: ['b1d2', 'g1e2', 'b1c3', 'g1f3']};
  const twinsFile = {fen: '4k3/8/8/8/8/8/8/1N1NK3 w - - 0 1', moves: ['b1c3', 'd1c3', 'b1a3']};
  const rooks = {fen: '4k3/R7/8/8/8/8/8/R3K3 w - - 0 1', moves: ['a1a4', 'a7a4']};
  const pawns = {fen: '4k3/1P6/8/3pP3/8/8/8/4K3 w - d6 0 1', moves: ['e5d6', 'e5e6', 'b7b8q', 'b7b8a']};
  const random = {fen: 'bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1', moves: ['f1g1', 'f1e1']};
  const cases = [
    [castle, 'e1g1', 'chess', null, 'O-O'],
    [castle, 'e1c1', 'chess', {check: true}, 'O-O-O+'],
    [castle, 'a1a8', 'chess', {check: true}, 'Rxa8+'],
    [castle, 'h1h8', 'chess', {check: true, checkmate: true}, 'Rxh8#'],
    [knights, 'b1c3', 'chess', null, 'Nc3'],
    [twinsFile, 'b1c3', 'chess', null, 'Nbc3'],
    [rooks, 'a1a4', 'chess', null, 'R1a4'],
    [pawns, 'e5d6', 'chess', null, 'exd6'],
    [pawns, 'e5e6', 'chess', null, 'e6'],
    [pawns, 'b7b8a', 'capablanca', {check: true}, 'b8=A+'],
    [random, 'f1g1', 'fischerandom', null, 'O-O'],
    [CHESS_START, 'g1f3', 'chess', null, 'Nf3'],
  ];
  for (const [position, move, variant, after, expected] of cases)
    assert.equal(san(position, move, variant, after), expected, `${move} in ${position.fen}`);
});

test('castling is told apart per variant, and each form of it can be dropped', () => {
  const chess = {fen: 'r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1', moves: ['e1g1', 'e1c1', 'e1f1', 'e1d1']};
  const {choices} = dropTargets(chess, 'chess');
  assert.deepEqual(choices.get('e1g1'), ['e1g1']);
  assert.deepEqual(choices.get('e1h1'), ['e1g1'], 'king onto its rook in chess');
  assert.deepEqual(choices.get('e1a1'), ['e1c1']);
  assert.equal(castlingSide(chess, 'e1f1', 'chess'), null);

  // Chess960: king on b1, rooks on a1 and h1; b1a1 castles queen side, the
  // king's own square c1 is an ordinary move and must keep its meaning.
  const random = {fen: '1k5r/8/8/8/8/8/8/RK5R w HAh - 0 1', moves: ['b1a1', 'b1h1', 'b1c1', 'b1a2', 'b1b2', 'b1c2']};
  const targets = dropTargets(random, 'fischerandom');
  assert.deepEqual(targets.choices.get('b1a1'), ['b1a1']);
  assert.deepEqual(targets.choices.get('b1c1'), ['b1c1']);
  assert.deepEqual(targets.choices.get('b1g1'), ['b1h1'], 'king onto its castling square');
  assert.deepEqual(targets.dests.get('b1').sort(), ['a1', 'a2', 'b2', 'c1', 'c2', 'g1', 'h1']);

  // Capablanca random: the king side castling square is the i-file.
  const capa = {fen: 'rk8/10/10/10/10/10/10/1K7R w J - 0 1', moves: ['b1j1', 'b1a1', 'b1c1']};
  assert.deepEqual(dropTargets(capa, 'caparandom').choices.get('b1i1'), ['b1j1']);
  // Gothic: f1i1 castles, the rook's square j1 too.
  const gothic = {fen: 'r4k3r/10/10/10/10/10/10/R4K3R w JAja - 0 1', moves: ['f1i1', 'f1c1', 'f1g1']};
  assert.deepEqual(dropTargets(gothic, 'gothic').choices.get('f1j1'), ['f1i1']);
  assert.deepEqual(dropTargets(gothic, 'gothic').choices.get('f1a1'), ['f1c1']);

  // Promotions: one drop, every piece the rules allow.
  const promote = {fen: '4k3/P9/10/10/10/10/10/4K5 w - - 0 1', moves: ['a7a8q', 'a7a8r', 'a7a8b', 'a7a8n', 'a7a8a', 'a7a8c']};
  assert.equal(dropTargets(promote, 'capablanca').choices.get('a7a8').length, 6);
});

const position = (fen, extra = {}) => ({fen, moves: ['e1d1'], check: false, checkmate: false, stalemate: false, ...extra});

test('the end of a game: mate, stalemate, fifty moves, threefold repetition', () => {
  assert.deepEqual(gameOutcome([position('7k/6Q1/6K1/8/8/8/8/8 b - - 0 1', {checkmate: true, check: true, moves: []})]),
    {result: '1-0', reason: 'checkmate'});
  assert.deepEqual(gameOutcome([position('k7/2Q5/1K6/8/8/8/8/8 b - - 0 1', {stalemate: true, moves: []})]),
    {result: '1/2-1/2', reason: 'stalemate'});
  assert.deepEqual(gameOutcome([position('4k3/8/8/8/8/8/8/4K3 w - - 100 80')]),
    {result: '1/2-1/2', reason: 'fifty-move rule'});
  assert.equal(gameOutcome([position('4k3/8/8/8/8/8/8/4K3 w - - 99 80')]), null);
  // Mate on the hundredth half move is still mate.
  assert.equal(gameOutcome([position('7k/6Q1/6K1/8/8/8/8/8 b - - 100 1', {checkmate: true, moves: []})]).reason,
    'checkmate');

  const a = position('4k3/8/8/8/8/8/8/4K3 w - - 0 1');
  const b = position('4k3/8/8/8/8/8/8/3K4 b - - 1 1');
  assert.equal(gameOutcome([a, b, a, b]), null);
  assert.deepEqual(gameOutcome([a, b, a, b, a]), {result: '1/2-1/2', reason: 'threefold repetition'});
  // Other move counters do not make another position.
  const later = position('4k3/8/8/8/8/8/8/4K3 w - - 8 5');
  assert.equal(gameOutcome([a, b, a, b, later]).reason, 'threefold repetition');
});

test('an en-passant square counts for repetition only when a pawn can take there', () => {
  const moves = ['d4e3', 'd4d3', 'e8d8'];
  const open = {fen: '4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1', moves};
  const shut = {fen: '4k3/8/8/8/4P3/3p4/8/4K3 b - e3 0 1', moves: ['d3d2']};
  assert.match(repetitionKey(open), / e3$/);
  assert.match(repetitionKey(shut), / -$/);
  assert.equal(repetitionKey(shut), repetitionKey({fen: '4k3/8/8/8/4P3/3p4/8/4K3 b - - 4 9', moves: ['d3d2']}));
});

test('pasted FEN shapes: what is wrong is said, good ones pass', () => {
  const good = [
    ['rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1', 'chess'],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -', 'chess'],
    ['rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1', 'capablanca'],
    ['bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1', 'fischerandom'],
  ];
  for (const [fen, variant] of good) assert.equal(fenShapeError(fen, variant), '', fen);
  const bad = [
    ['', 'chess', /Paste a FEN/],
    ['hello world', 'chess', /four fields/],
    ['rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'chess', /8 ranks/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'gothic', /Rank 8 has 8 squares.*10 files/],
    ['rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1', 'chess', /Rank 8 has 10 squares/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1', 'chess', /'X'.*not a piece letter/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1', 'chess', /White must have exactly one king/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1', 'chess', /side to move/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxy - 0 1', 'chess', /castling field/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1', 'chess', /en passant/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1', 'chess', /half-move clock/],
    ['rnbqkbar/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'chess', /10x8 boards only/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w KQkq - 0 1', 'chess', /Pawns cannot stand/],
  ];
  for (const [fen, variant, reason] of bad) assert.match(fenShapeError(fen, variant), reason, fen);
});

test('X-FEN castling: K and Q for the outer rooks, file letters for inner ones', () => {
  assert.equal(xfen('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1'),
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
  assert.equal(xfen('bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1'),
    'bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq - 0 1');
  // A second rook outside the castling one keeps the file letter.
  assert.equal(xfen('4k3/8/8/8/8/8/8/R3KR1R w F - 0 1'), '4k3/8/8/8/8/8/8/R3KR1R w F - 0 1');
  assert.equal(xfen('4k3/8/8/8/8/8/8/4K3 w - - 0 1'), '4k3/8/8/8/8/8/8/4K3 w - - 0 1');
});

test('PGN: Variant and FEN tags as readers expect them, move numbers from the start FEN', () => {
  const base = {date: '2026.12.13', white: 'Player', black: 'Orvane 0.1.4'};
  const chess = pgn({...base, variant: 'chess', startFen: CHESS_START.fen, standardStart: true, sans: ['e4', 'e5', 'Nf3'], result: '*'});
  assert.doesNotMatch(chess, /\[Variant|\[FEN|\[SetUp/);
  assert.match(chess, /\n\n1\. e4 e5 2\. Nf3 \*\n$/);

  const gothic = pgn({...base, variant: 'gothic', startFen: 'rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w JAja - 0 1',
    standardStart: true, sans: ['e4'], result: '0-1'});
  assert.match(gothic, /\[Variant "Gothic"\]/);
  assert.match(gothic, /\[Result "0-1"\]/);
  assert.doesNotMatch(gothic, /\[FEN/);

  const random = pgn({...base, variant: 'fischerandom', startFen: 'bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w GEge - 0 1',
    standardStart: false, sans: ['O-O'], result: '1/2-1/2'});
  assert.match(random, /\[Variant "Chess960"\]\n\[SetUp "1"\]\n\[FEN "bqnbrkrn\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/BQNBRKRN w KQkq - 0 1"\]/);

  const blackFirst = pgn({...base, variant: 'capablanca', startFen: '4k5/10/10/10/10/10/10/4K5 b - - 3 17',
    standardStart: false, sans: ['Kd8', 'Kd1', 'Ke8'], result: '*'});
  assert.match(blackFirst, /\[Variant "Capablanca"\]/);
  assert.match(blackFirst, /\n17\.\.\. Kd8 18\. Kd1 Ke8 \*\n$/);

  // Long games wrap below 80 columns.
  const long = pgn({...base, variant: 'chess', startFen: CHESS_START.fen, standardStart: true,
    sans: new Array(200).fill('Nf3'), result: '*'});
  for (const line of long.split('\n')) assert.ok(line.length <= 79, line);
});
