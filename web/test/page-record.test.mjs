// The page's game record without a browser: drop targets
// from the rules query's facts about each move, PGN, clocks, scores and the
// address of a game. The rules answers are written by hand the way the
// rules query returns them.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {GameClock} from '../page/clock.js';
import {describeOutcome} from '../page/dialogs.js';
import {
  dropTargets, formatClock, gameAddress, levelElo, moveNumbers, pgn, readAddress, readKept, readScore,
} from '../page/game.js';

const plain = (move) => ({move, san: '?'});

test('each castling can be dropped in either usual form, from the engine\'s facts alone', () => {
  // Chess: the move names the king's square; the rook's square is offered too.
  const chess = [
    {move: 'e1g1', san: 'O-O', castling: 'king', kingTo: 'g1', rookFrom: 'h1'},
    {move: 'e1c1', san: 'O-O-O', castling: 'queen', kingTo: 'c1', rookFrom: 'a1'},
    plain('e1f1'), plain('e1d1'),
  ];
  const {choices} = dropTargets(chess);
  assert.deepEqual(choices.get('e1g1'), ['e1g1']);
  assert.deepEqual(choices.get('e1h1'), ['e1g1'], 'king onto its rook in chess');
  assert.deepEqual(choices.get('e1a1'), ['e1c1']);
  assert.deepEqual(choices.get('e1f1'), ['e1f1']);

  // Chess960, king on b1: b1a1 castles queen side, and c1 stays the king's
  // ordinary step; king side castling can be dropped on g1 as well.
  const random = [
    {move: 'b1a1', san: 'O-O-O', castling: 'queen', kingTo: 'c1', rookFrom: 'a1'},
    {move: 'b1h1', san: 'O-O', castling: 'king', kingTo: 'g1', rookFrom: 'h1'},
    plain('b1c1'), plain('b1a2'), plain('b1b2'), plain('b1c2'),
  ];
  const targets = dropTargets(random);
  assert.deepEqual(targets.choices.get('b1a1'), ['b1a1']);
  assert.deepEqual(targets.choices.get('b1c1'), ['b1c1']);
  assert.deepEqual(targets.choices.get('b1g1'), ['b1h1']);
  assert.deepEqual(targets.dests.get('b1').sort(), ['a1', 'a2', 'b2', 'c1', 'c2', 'g1', 'h1']);

  // A king already on its castling square: nothing to add on its own square.
  const stays = dropTargets([{move: 'g1h1', san: 'O-O', castling: 'king', kingTo: 'g1', rookFrom: 'h1'}]);
  assert.deepEqual([...stays.choices.keys()], ['g1h1']);

  // Promotions: one drop, every piece the rules allow.
  const promote = ['a7a8q', 'a7a8r', 'a7a8b', 'a7a8n', 'a7a8a', 'a7a8c'].map(plain);
  assert.equal(dropTargets(promote).choices.get('a7a8').length, 6);
});

test('move numbers follow the start FEN', () => {
  assert.deepEqual(moveNumbers('4k5/10/10/10/10/10/10/4K5 b - - 3 17', 3),
    [{number: 17, black: true}, {number: 18, black: false}, {number: 18, black: true}]);
  assert.deepEqual(moveNumbers('8/8 w - - 0 1', 1), [{number: 1, black: false}]);
});

test('PGN: Variant and FEN tags as readers expect them, move numbers from the start FEN', () => {
  const base = {date: '2026.12.13', white: 'Player', black: 'Orvane 0.1.4'};
  const chessStart = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
  const chess = pgn({...base, variant: 'chess', startXfen: chessStart, standardStart: true, sans: ['e4', 'e5', 'Nf3'], result: '*'});
  assert.doesNotMatch(chess, /\[Variant|\[FEN|\[SetUp|\[Termination/);
  assert.match(chess, /\n\n1\. e4 e5 2\. Nf3 \*\n$/);

  const random = pgn({...base, variant: 'fischerandom', startXfen: 'bqnbrkrn/pppppppp/8/8/8/8/PPPPPPPP/BQNBRKRN w KQkq - 0 1',
    standardStart: false, sans: ['O-O'], result: '0-1', termination: 'time forfeit'});
  assert.match(random, /\[Variant "Chess960"\]\n\[SetUp "1"\]\n\[FEN "bqnbrkrn\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/BQNBRKRN w KQkq - 0 1"\]\n\[Termination "time forfeit"\]/);

  const blackFirst = pgn({...base, variant: 'capablanca', startXfen: '4k5/10/10/10/10/10/10/4K5 b - - 3 17',
    standardStart: false, sans: ['Kd8', 'Kd1', 'Ke8'], result: '*'});
  assert.match(blackFirst, /\[Variant "Capablanca"\]/);
  assert.match(blackFirst, /\n17\.\.\. Kd8 18\. Kd1 Ke8 \*\n$/);

  // Long games wrap below 80 columns.
  const long = pgn({...base, variant: 'chess', startXfen: chessStart, standardStart: true, sans: new Array(200).fill('Nf3'), result: '*'});
  for (const line of long.split('\n')) assert.ok(line.length <= 79, line);
});

test('clocks: m:ss, the increment after each move, only the side to move runs', () => {
  assert.deepEqual([0, 1, 999, 1000, 59_001, 60_000, 900_000, -5].map(formatClock),
    ['0:00', '0:01', '0:01', '0:01', '1:00', '1:00', '15:00', '0:00']);
  let t = 0;
  const clock = new GameClock({minutes: 3, increment: 2}, () => t);
  clock.start('white');
  t = 5000;
  assert.equal(clock.read('white'), 175_000);
  assert.equal(clock.read('black'), 180_000);
  clock.moved('white');
  assert.equal(clock.read('white'), 177_000);
  t = 8000;
  assert.equal(clock.read('black'), 177_000);
  // A saved clock goes on from its readings.
  const again = new GameClock({minutes: 3, increment: 2}, () => t, JSON.parse(JSON.stringify(clock)));
  assert.deepEqual([again.read('white'), again.read('black'), again.running], [177_000, 177_000, null]);
});

test('clocks: a move counts at its own moment, and its flag is judged then', () => {
  let t = 0;
  const clock = new GameClock({minutes: 1, increment: 2}, () => t);
  clock.start('white');
  t = 59_000;
  assert.equal(clock.inTime('white', 59_900), true);
  assert.equal(clock.inTime('white', 60_000), false, 'the flag falls at 0');
  // Made at 59.9 s and taken at 61 s (the rules asked in between): the
  // mover is charged up to its move, and the other clock runs from now.
  t = 61_000;
  clock.moved('white', 59_900);
  assert.equal(clock.read('white'), 2_100);
  t = 62_000;
  assert.equal(clock.read('black'), 59_000);
});

test('scores: from White\'s side, centipawns and mates, and the bar\'s share', () => {
  assert.equal(readScore('info depth 3 score cp 35 nodes 10 nps 1 time 1 pv e2e4', true).text, '+0.35');
  assert.equal(readScore('info depth 3 score cp 35 nodes 10 pv e7e5', false).text, '-0.35');
  assert.equal(readScore('info depth 3 score cp 0 pv e7e5', false).share, 0.5);
  assert.deepEqual(readScore('info depth 3 score mate 1 pv h5f7', true), {text: '+M1', share: 1});
  assert.deepEqual(readScore('info depth 3 score mate -1 pv a7a6', true), {text: '-M1', share: 0});
  assert.ok(readScore('info depth 3 score cp 900', true).share > 0.9);
  assert.equal(readScore('info string hello', true), null);
});

test('the address carries a game or a position with its settings, and reads back', () => {
  const base = 'https://example.org/orvane/';
  const settings = {engineName: 'orvane', level: 7, timeControl: '5+3', human: 'black'};
  const game = {...settings, variant: 'gothic', startFen: 'x', standardStart: true, moves: ['e2e4', 'e7e5']};
  const address = gameAddress(base, game);
  assert.equal(address,
    'https://example.org/orvane/?variant=gothic&engine=orvane&level=7&time-control=5%2B3&color=black&moves=e2e4+e7e5');
  assert.deepEqual(readAddress(new URL(address).search), {variant: 'gothic', fen: 'startpos', moves: ['e2e4', 'e7e5']});
  const fen = 'rk8/10/10/10/10/10/10/RK7R w AJa - 0 1';
  const position = gameAddress(base, {...settings, variant: 'caparandom', startFen: fen, standardStart: false, moves: []});
  assert.deepEqual(readAddress(new URL(position).search), {variant: 'caparandom', fen, moves: []});
  assert.equal(readAddress('?variant=chess&engine=orvane'), null, 'presets alone carry no game');
  assert.deepEqual(readAddress('?moves=e2e4,e7e5').moves, ['e2e4', 'e7e5']);
});

test('the Elo per level and variant, when the figures are there', () => {
  const figures = {chess: {0: 412.4, 20: 1530}, gothic: {10: 1200}, caparandom: [0, 32, 143]};
  assert.equal(levelElo(figures, 'caparandom', 2), 143);
  assert.equal(levelElo(figures, 'chess', 0), 412);
  assert.equal(levelElo(figures, 'gothic', 10), 1200);
  assert.equal(levelElo(figures, 'capablanca', 10), null);
  assert.equal(levelElo(null, 'chess', 20), null);
});

test('a kept game: read when it parses, an error when it does not, repaired where the page can', () => {
  const good = {variant: 'gothic', human: 'black', engineName: 'orvane', level: 7, timeControl: '5+3', fen: 'startpos',
    moves: ['e2e4'], outcome: null, clock: {remaining: {white: 290_000, black: 301_000}}, date: 1_765_000_000_000};
  const text = (changes) => JSON.stringify({...good, ...changes});
  assert.equal(readKept(null), null);
  assert.deepEqual(readKept(text({})), good);
  // What the page can put right itself: an unknown program or level.
  assert.deepEqual([readKept(text({engineName: '../x', level: 'x'})).engineName, readKept(text({level: 21})).level],
    ['orvane', 20]);
  assert.equal(readKept(text({timeControl: 'none'})).clock, null, 'no clock without a time control');
  const damaged = [
    ['{', /JSON/],
    ['7', /no game record/],
    [text({variant: 'toString'}), /variant/],
    [text({timeControl: 'toString'}), /clock setting/],
    [text({timeControl: 5}), /clock setting/],
    [text({clock: {remaining: {white: '290000', black: 301_000}}}), /clocks/],
    [text({clock: {remaining: {white: null, black: 1}}}), /clocks/],
    [text({clock: 'running'}), /clocks/],
    [text({human: 'both'}), /colour/],
    [text({moves: [1, 2]}), /moves/],
    [text({fen: null}), /start/],
    [text({outcome: {result: 'win', reason: 'time'}}), /result/],
    [text({date: 'today'}), /date/],
  ];
  for (const [record, why] of damaged) assert.match(readKept(record).error, why, record);
});

test('the game-over panel names the winner and why', () => {
  const cases = [
    [{result: '1-0', reason: 'checkmate'}, 'white', {title: 'You win', reason: 'Checkmate · 1-0'}],
    [{result: '1-0', reason: 'resignation'}, 'black', {title: 'Orvane, level 8 wins', reason: 'You resigned · 1-0'}],
    [{result: '0-1', reason: 'time'}, 'black', {title: 'You win', reason: 'White\'s time ran out · 0-1'}],
    [{result: '1/2-1/2', reason: 'time, Black cannot mate'}, 'white',
      {title: 'Draw', reason: 'White\'s time ran out, but Black cannot mate · ½-½'}],
    [{result: '1/2-1/2', reason: 'insufficient material'}, 'white', {title: 'Draw', reason: 'Neither side can mate · ½-½'}],
  ];
  for (const [end, human, expected] of cases) assert.deepEqual(describeOutcome(end, human, 'Orvane, level 8'), expected);
});
