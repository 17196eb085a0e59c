// The engine Workers against the native programs: for a table of sessions the
// Worker's messages equal the native standard output line for line; every
// bestmove is legal by the native orvane-perft; the rules query agrees with it.
// Needs the site built (web/build.sh, or web/wasm/build.sh DIR with
// ORVANE_WEB_DIST=DIR) and the native Release build.
import assert from 'node:assert/strict';
import {createServer} from 'node:net';
import {Chess} from 'chess.js';
import {after, before, describe, test} from 'node:test';
import {ENGINES, VARIANTS, launchBrowser, nativeLegalMoves, nativeTranscript, openDriver, startServer} from
  './worker-harness.mjs';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const CASTLE_8 = 'r3k2r/pppq1ppp/2n1bn2/2bpp3/2BPP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq - 0 8';
const CASTLE_10 = 'r4k3r/pppppppppp/10/10/10/10/PPPPPPPPPP/R4K3R w KQkq - 0 1';
const PROMOTION_10 = '4k5/1P8/10/10/10/10/8p1/4K5 w - - 0 1';
const CHESS960 = 'bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1';
const CAPARANDOM = 'rbbqnkarcn/pppppppppp/10/10/10/10/PPPPPPPPPP/RBBQNKARCN w HAha - 0 1';
const variantLine = (variant) => `setoption name UCI_Variant value ${variant}`;

// Sessions whose whole output must be the native one (no go: the native
// engine thinks on another thread, so its readyok may overtake a bestmove).
const SESSIONS = [
  {name: 'uci', inputs: ['uci']},
  ...VARIANTS.map((variant) => ({name: `${variant} start board`, inputs: [variantLine(variant), 'position startpos', 'board']})),
  {name: 'castling in each notation', inputs: [
    `position fen ${CASTLE_8} moves e1g1 e8c8`, 'board',
    'setoption name UCI_Capablanca value true', `position fen ${CASTLE_10} moves f1i1 f8c8`, 'board',
    variantLine('fischerandom'), `position fen ${CHESS960} moves g1h1`, 'board',
    variantLine('caparandom'), `position fen ${CAPARANDOM} moves f1h1`, 'board',
  ]},
  {name: 'promotion to archbishop and chancellor', inputs: [
    variantLine('capablanca'), `position fen ${PROMOTION_10} moves b7b8a h2h1c`, 'board']},
  {name: 'bad and odd lines', inputs: [
    '', '   ', 'hello', 'UCI', 'position fen garbage', 'board', 'position startpos moves e2e4 zz e7e5', 'board',
    'position fen 8/8/8/8/8/8/8/8 w - - 0 1', 'board', 'setoption name UCI_Variant value nonsense', 'stop',
    '  isready  ', 'position \t startpos   moves e2e4', 'board', 'isready']},
  {name: 'several lines in one message, every line break', inputs: ['uci\r\nposition startpos moves d2d4\rboard\n']},
  {name: 'a 60 kB line of moves', inputs: [`position startpos moves ${'g1f3 g8f6 f3g1 f6g8 '.repeat(3000)}`, 'board']},
  {name: 'a 60 kB set-option line that makes the pattern backtrack', inputs: [
    `setoption name ${'setoption name x value '.repeat(2600)}`, variantLine('gothic'), 'position startpos', 'board']},
];

let server;
let browser;
let page;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  page = await openDriver(browser.browser, server.url);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const workerSession = (engine, inputs) =>
  page.evaluate((script, list) => window.session(script, list), `${engine}.js`, inputs);

// isready is answered at once, even ahead of lines queued behind a think, so
// the native transcript ends with the end of input instead.
const nativeSession = (engine, inputs) => nativeTranscript(engine, inputs);

for (const engine of ENGINES) {
  describe(`${engine} Worker`, () => {
    for (const session of SESSIONS) {
      test(`same transcript as native: ${session.name}`, async () => {
        const worker = await workerSession(engine, session.inputs);
        assert.deepEqual(worker.lines, await nativeSession(engine, session.inputs));
      });
    }

    // Each go answers one legal bestmove; everything else is as native.
    const GOES = [
      ...VARIANTS.map((variant) => ({variant, fen: 'startpos', moves: []})),
      {variant: 'chess', fen: CASTLE_8, moves: []},
      {variant: 'chess', fen: START, moves: ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1c4', 'g8f6']},
      {variant: 'fischerandom', fen: CHESS960, moves: ['e2e4', 'e7e5']},
      {variant: 'capablanca', fen: PROMOTION_10, moves: []},
      {variant: 'caparandom', fen: CAPARANDOM, moves: ['e2e4']},
      {variant: 'gothic', fen: CASTLE_10, moves: ['e2e4', 'e7e5']},
    ];
    for (const {variant, fen, moves} of GOES) {
      test(`legal bestmove: ${variant} ${fen} ${moves.join(' ')}`, async () => {
        const position = `position ${fen === 'startpos' ? 'startpos' : `fen ${fen}`}` +
          (moves.length ? ` moves ${moves.join(' ')}` : '');
        const inputs = [variantLine(variant), position, 'go wtime 2000 btime 2000', 'board'];
        const worker = await workerSession(engine, inputs);
        const native = await nativeSession(engine, inputs);
        const bestmoves = worker.lines.filter((line) => line.startsWith('bestmove '));
        assert.equal(bestmoves.length, 1);
        const legal = await nativeLegalMoves(variant, fen, moves);
        assert.ok(legal.includes(bestmoves[0].slice('bestmove '.length)), `${bestmoves[0]} not in ${legal}`);
        const anyMove = (lines) => lines.map((line) => (line.startsWith('bestmove ') ? 'bestmove' : line));
        assert.deepEqual(anyMove(worker.lines), anyMove(native));
      });
    }

    test('go without a legal move answers bestmove 0000, as native', async () => {
      const inputs = ['position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1', 'go', 'position startpos moves f2f3 e7e5 g2g4 d8h4', 'go'];
      assert.deepEqual((await workerSession(engine, inputs)).lines, ['bestmove 0000', 'bestmove 0000']);
    });

    // A page may compile the .wasm while the Worker starts and hand it over.
    // The Worker here is pointed at a page for its own fetch, which would
    // fail: its answers show that the posted module was used.
    test("a module compiled by the page stands in for the Worker's own fetch", async () => {
      // The Worker's own fetch goes to a server that never answers, so only
      // the posted module can start the engine, however the machine schedules.
      const held = new Set();
      const silent = createServer((socket) => held.add(socket));
      await new Promise((done) => silent.listen(0, '127.0.0.1', done));
      const nowhere = `http://127.0.0.1:${silent.address().port}/${engine}.wasm`;
      const {lines, others} = await page.evaluate(async (name, wasm) => {
        const module = await WebAssembly.compileStreaming(fetch(`${name}.wasm`));
        return new Promise((done) => {
          const worker = new Worker(`${name}.js?wasm=${encodeURIComponent(wasm)}`);
          const received = {lines: [], others: []};
          worker.onmessage = (event) => {
            if (event.data === 'readyok') {
              worker.terminate();
              done(received);
            } else if (typeof event.data === 'string') {
              received.lines.push(event.data);
            } else {
              received.others.push(event.data);
            }
          };
          worker.postMessage({type: 'wasm', module});
          worker.postMessage('uci');
          // A second module, after the first was taken, is ignored.
          worker.postMessage({type: 'wasm', module});
          worker.postMessage('isready');
        });
      }, engine, nowhere).finally(() => {
        for (const socket of held) socket.destroy();
        silent.close();
      });
      assert.deepEqual(others, []);
      assert.deepEqual(lines, await nativeSession(engine, ['uci']));
    });

    test('a "wasm" message without a module is ignored', async () => {
      const inputs = [{type: 'wasm', module: 'orvane.wasm'}, {type: 'wasm'}, 'uci'];
      const worker = await workerSession(engine, inputs);
      assert.deepEqual(worker.others, []);
      assert.deepEqual(worker.lines, await nativeSession(engine, ['uci']));
    });

    test('nothing is answered after quit', async () => {
      const lines = await page.evaluate((script) => new Promise((done) => {
        const worker = new Worker(script);
        const received = [];
        worker.onmessage = (event) => {
          received.push(event.data);
          // The second isready comes after quit: give it time to show up if it were answered.
          if (event.data === 'readyok') setTimeout(() => done(received), 2000);
        };
        ['isready', 'quit', 'isready', 'uci'].forEach((line) => worker.postMessage(line));
      }), `${engine}.js`);
      assert.deepEqual(lines, ['readyok']);
    });
  });
}

describe('rules query', () => {
  const legal = (query, engine = 'orvane') =>
    page.evaluate((script, q) => window.legal(script, q), `${engine}.js`, query);
  const QUERIES = [
    ...VARIANTS.map((variant) => ({variant, fen: 'startpos', moves: []})),
    {variant: 'chess', fen: CASTLE_8, moves: ['e1g1', 'e8c8']},
    {variant: 'chess', fen: START, moves: ['e2e4', 'a7a6', 'e4e5', 'd7d5']},
    {variant: 'fischerandom', fen: CHESS960, moves: ['e2e4', 'e7e5']},
    {variant: 'capablanca', fen: CASTLE_10, moves: []},
    {variant: 'gothic', fen: CASTLE_10, moves: ['f1i1']},
    {variant: 'caparandom', fen: CAPARANDOM, moves: ['e2e4', 'e7e5']},
    {variant: 'capablanca', fen: PROMOTION_10, moves: ['b7b8a']},
  ];
  for (const query of QUERIES) {
    test(`legal moves as native orvane-perft: ${query.variant} ${query.fen} ${query.moves.join(' ')}`, async () => {
      const answer = await legal({type: 'legal', id: 'q', ...query});
      assert.equal(answer.ok, true, answer.error);
      assert.equal(answer.id, 'q');
      const native = await nativeLegalMoves(query.variant, query.fen, query.moves);
      assert.deepEqual([...answer.moves].sort(), [...native].sort());
      assert.deepEqual([answer.check, answer.checkmate, answer.stalemate], [false, false, false]);
      // The position reached reads back to the same moves. Capablanca
      // random's startpos is the orthodox 8-file board, as with position
      // startpos; set up again, that board is refused for a 10-file variant.
      const again = await legal({type: 'legal', id: 2, variant: query.variant, fen: answer.fen, moves: []});
      if (query.variant === 'caparandom' && query.fen === 'startpos') assert.match(again.error, /played on 10 files/);
      else assert.deepEqual(again.moves, answer.moves);
    });
  }

  test('check, checkmate and stalemate', async () => {
    const mate = await legal({type: 'legal', id: 1, variant: 'chess', fen: 'startpos', moves: ['f2f3', 'e7e5', 'g2g4', 'd8h4']});
    assert.deepEqual([mate.ok, mate.moves, mate.check, mate.checkmate, mate.stalemate], [true, [], true, true, false]);
    const stale = await legal({type: 'legal', id: 2, variant: 'chess', fen: '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1'});
    assert.deepEqual([stale.moves, stale.check, stale.checkmate, stale.stalemate], [[], false, false, true]);
    const check = await legal({type: 'legal', id: 3, variant: 'gothic', fen: '4k5/10/10/10/10/10/10/4K4R w - - 0 1', moves: ['j1j8']}, 'orvane-random');
    assert.deepEqual([check.check, check.checkmate, check.moves.includes('e8d7')], [true, false, true]);
  });

  test('refusals carry a reason and leave the UCI session as it was', async () => {
    const queries = [
      {variant: 'chess', fen: 'not a fen'},
      {variant: 'chess', fen: `${START} extra`},
      {variant: 'xiangqi', fen: 'startpos'},
      {variant: 'chess', fen: 'startpos', moves: ['e2e4', 'e2e4']},
      {variant: 'chess', fen: 'startpos', moves: ['e2 e4']},
      {variant: 'chess', fen: 'startpos', moves: 'e2e4'},
      {variant: 'chess'},
    ];
    const inputs = ['position startpos moves e2e4',
      ...queries.map((query, id) => ({type: 'legal', id, ...query})), 'board'];
    const worker = await workerSession('orvane', inputs);
    assert.deepEqual(worker.lines, await nativeSession('orvane', ['position startpos moves e2e4', 'board']));
    assert.equal(worker.others.length, queries.length);
    for (const [id, answer] of worker.others.entries()) {
      assert.deepEqual([answer.type, answer.id, answer.ok], ['legal', id, false]);
      assert.ok(typeof answer.error === 'string' && answer.error.length > 0);
    }
    assert.match(worker.others[3].error, /move 2 \("e2e4"\) is not legal/);
  });

  // Every text reaches the engine whole: a NUL byte neither ends it nor is
  // dropped, and the refusal shows what came, blanks included.
  test('NUL bytes and blanks in a query are part of its texts', async () => {
    const cases = [
      [{variant: 'chess', fen: 'startpos\u0000this is not a fen'}, /"startpos\\x00this" must have 8 ranks/],
      [{variant: 'chess', fen: '4k3/8/8/8/8/8/8/4K3 w - - 0 1\u0000garbage'}, /move number "1\\x00garbage"/],
      [{variant: 'chess', fen: 'startpos', moves: ['e2e4\u0000zz']}, /move 1 \("e2e4\\x00zz"\) is not legal/],
      [{variant: 'chess', fen: ' startpos'}, /" startpos" has 1/],
      [{variant: 'chess', fen: 'startpos', moves: ['e2e4 e7e5']}, /move 1 \("e2e4 e7e5"\) is not legal/],
      [{variant: 'chess', fen: 'startpos', moves: ['e2e4', 7]}, /move 2 of a rules query is a number, not a string/],
      [{variant: 'chess\u0000', fen: 'startpos'}, /unknown variant: "chess\\x00"/],
    ];
    for (const [query, reason] of cases) {
      const answer = await legal({type: 'legal', id: 1, ...query});
      assert.equal(answer.ok, false, JSON.stringify(query));
      assert.match(answer.error, reason);
    }
  });

  test('each legal move with its SAN and castling, every position, the end and who can mate', async () => {
    const answer = await legal({type: 'legal', id: 1, variant: 'capablanca', fen: 'r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1',
      moves: ['f1i1', 'f8c8']});
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.sans, ['O-O', 'O-O-O']);
    assert.equal(answer.fens.length, 3);
    assert.equal(answer.startXfen, 'r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1');
    assert.deepEqual(answer.legal.map((m) => m.move), answer.moves);
    assert.deepEqual(answer.legal.find((m) => m.move === 'h1h8'), {move: 'h1h8', san: 'Rh8'});
    const draw = await legal({type: 'legal', id: 2, variant: 'gothic', fen: '4k5/10/10/10/10/10/10/4KB4 b - - 0 1'});
    assert.deepEqual([draw.outcome, draw.canMate], [{result: '1/2-1/2', reason: 'insufficient material'}, {white: false, black: false}]);
    const castle = await legal({type: 'legal', id: 3, variant: 'fischerandom', fen: '1k5r/8/8/8/8/8/8/RK5R w HAh - 0 1'});
    assert.deepEqual(castle.legal.find((m) => m.move === 'b1a1'),
      {move: 'b1a1', san: 'O-O-O', castling: 'queen', kingTo: 'c1', rookFrom: 'a1'});
  });

  // Dead positions of minor pieces as chess.js judges them: kings with one to
  // three bishops (either side's, on squares of one colour or of both) and
  // now and then a knight, on squares drawn by a seeded generator.
  test('insufficient material as chess.js judges it, bishops on one colour included', async () => {
    let seed = 34;
    const pick = (n) => {
      seed = (seed * 1664525 + 1013904223) >>> 0;
      return seed % n;
    };
    const fens = [];
    for (let i = 0; i < 300; i++) {
      const board = new Array(64).fill(null);
      const free = () => {
        let square;
        do square = pick(64); while (board[square]);
        return square;
      };
      const pieces = ['K', 'k', ...Array.from({length: 1 + pick(3)}, () => (pick(2) ? 'B' : 'b'))];
      if (pick(4) === 0) pieces.push(pick(2) ? 'N' : 'n');
      for (const piece of pieces) board[free()] = piece;
      const ranks = [];
      for (let rank = 7; rank >= 0; rank--) {
        ranks.push(board.slice(rank * 8, rank * 8 + 8).map((p) => p || '1').join('').replace(/1+/g, (ones) => String(ones.length)));
      }
      fens.push(`${ranks.join('/')} ${pick(2) ? 'w' : 'b'} - - 0 1`);
    }
    let compared = 0;
    let dead = 0;
    for (const fen of fens) {
      const answer = await legal({type: 'legal', variant: 'chess', fen});
      // Kings side by side or a side not to move in check: not a position.
      if (!answer.ok) continue;
      const chess = new Chess(fen);
      if (chess.isCheckmate() || chess.isStalemate()) continue;
      compared++;
      const judged = answer.outcome !== null && answer.outcome.reason === 'insufficient material';
      assert.equal(judged, chess.isInsufficientMaterial(), fen);
      if (judged) {
        dead++;
        assert.deepEqual(answer.canMate, {white: false, black: false}, fen);
      }
    }
    assert.ok(compared >= 150 && dead >= 30 && compared - dead >= 30, `${compared} positions compared, ${dead} dead`);
  });

  // The page draws no set-up itself: a seed gives the same start again, no
  // seed a fresh one, and a seed that is no whole number is refused.
  test('random starts: drawn by the engine from a seed', async () => {
    for (const variant of ['fischerandom', 'caparandom']) {
      const seeded = await legal({type: 'legal', id: 1, variant, fen: 'random', seed: 2 ** 40 + 7});
      assert.equal(seeded.ok, true, seeded.error);
      const again = await legal({type: 'legal', id: 2, variant, fen: 'random', seed: 2 ** 40 + 7});
      assert.equal(again.fens[0], seeded.fens[0]);
      const fresh = new Set();
      for (let i = 0; i < 5; i++) fresh.add((await legal({type: 'legal', id: 3, variant, fen: 'random'})).fens[0]);
      assert.ok(fresh.size > 1, `five fresh draws gave ${[...fresh]}`);
      const native = await nativeLegalMoves(variant, seeded.fens[0], []);
      assert.deepEqual([...seeded.moves].sort(), [...native].sort());
    }
    for (const seed of [-1, 1.5, 2 ** 53, '7']) {
      const refused = await legal({type: 'legal', id: 4, variant: 'fischerandom', fen: 'random', seed});
      assert.equal(refused.ok, false, String(seed));
      assert.match(refused.error, /seed/);
    }
    const chess = await legal({type: 'legal', id: 5, variant: 'chess', fen: 'random'});
    assert.match(chess.error, /one start position/);
  });
});
