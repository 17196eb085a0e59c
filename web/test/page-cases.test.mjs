// The page's special cases through its controls and the board: promotion to
// an archbishop, castling by drag in each variant's usual form, take back,
// a pasted FEN that is not taken, the end of a game by rule and by
// resignation, flipping the board.
import assert from 'node:assert/strict';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {before, test} from 'node:test';

import {positionsOf, readWithChessJs, readWithChessops} from './support/pgn.mjs';
import {Chess} from 'chess.js';

import {
  clickMove, clickSquare, dragSquares, newGame, openPage, perftMoves, resign, servedSiteAndBrowser, setFen,
  squareCenter, state, WAIT_MS, waitReady,
} from './support/page.mjs';

const site = servedSiteAndBrowser();
let page;

before(async () => {
  await site.ready;
  page = await openPage(site.browser, site.url, {engine: 'orvane-random'});
});

const placementOf = (fen) => fen.split(' ')[0];

async function waitMoves(count) {
  await page.waitForFunction(
    (n) => document.getElementById('moves').dataset.uci.split(' ').filter(Boolean).length >= n,
    {timeout: WAIT_MS}, count);
  await waitReady(page);
}

// Clicks take back and waits until the move list has shrunk to plies moves
// (the page asks the rules first, so the list changes a while after the
// click, and the engine may move again at once after it).
async function takeBackTo(plies) {
  await page.evaluate((n) => {
    const list = document.getElementById('moves');
    window.tookBack = new Promise((done) => {
      const observer = new MutationObserver(() => {
        if (list.dataset.uci.split(' ').filter(Boolean).length !== n) return;
        observer.disconnect();
        done();
      });
      observer.observe(list, {attributes: true, attributeFilter: ['data-uci']});
    });
  }, plies);
  await page.click('#take-back');
  await page.evaluate(() => window.tookBack);
}

test('promotion on 10x8 offers all six pieces and takes the archbishop', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'capablanca', '4k5/1P8/10/10/10/10/10/4K5 w - - 0 1');
  await clickSquare(page, 'b7');
  await clickSquare(page, 'b8');
  await page.waitForSelector('#promotion:not([hidden])', {timeout: WAIT_MS});
  const offered = await page.$$eval('#promotion button', (buttons) => buttons.map((b) => b.dataset.piece).sort());
  assert.deepEqual(offered, ['a', 'b', 'c', 'n', 'q', 'r']);
  await page.click('#promotion button[data-piece="a"]');
  await waitMoves(2);
  const now = await state(page);
  assert.equal(now.moves[0], 'b7b8a');
  assert.match(placementOf(now.fen), /^[1-9k]*A/, 'an archbishop on b8');
  assert.equal(await page.$$eval('cg-board piece.a-piece.white', (pieces) => pieces.length), 1);
  assert.match(await page.$eval('#moves', (list) => list.textContent), /b8=A/);
});

// Each variant's usual castling gesture, dragged on the board.
const CASTLINGS = [
  {variant: 'chess', fen: 'r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1', drag: ['e1', 'g1'],
    move: 'e1g1', rank1: 'R4RK1'},
  {variant: 'chess', fen: 'r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1', drag: ['e1', 'a1'],
    move: 'e1c1', rank1: '2KR3R'},
  {variant: 'gothic', fen: 'r4k3r/pppppppppp/10/10/10/10/PPPPPPPPPP/R4K3R w KQkq - 0 1', drag: ['f1', 'i1'],
    move: 'f1i1', rank1: 'R6RK1'},
  {variant: 'fischerandom', fen: 'rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1', drag: ['b1', 'h1'],
    move: 'b1h1', rank1: 'R4RK1'},
  {variant: 'fischerandom', fen: 'rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1', drag: ['b1', 'a1'],
    move: 'b1a1', rank1: '2KR3R'},
  {variant: 'caparandom', fen: 'rk7r/pppppppppp/10/10/10/10/PPPPPPPPPP/RK7R w KQkq - 0 1', drag: ['b1', 'j1'],
    move: 'b1j1', rank1: 'R6RK1'},
];

for (const c of CASTLINGS) {
  test(`castling in ${c.variant} by dragging the king from ${c.drag[0]} to ${c.drag[1]}`, async () => {
    await page.select('#color', 'white');
    await setFen(page, c.variant, c.fen);
    await dragSquares(page, ...c.drag);
    await waitMoves(1);
    const now = await state(page);
    assert.equal(now.moves[0], c.move);
    // The position after the engine's answer still shows the castled rank.
    assert.equal(placementOf(now.fen).split('/')[7], c.rank1);
  });
}

test('take back returns to the player\'s move before, and a finished game may go on', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
  const start = (await state(page)).fen;
  await clickMove(page, 'e2e4');
  await waitMoves(2);
  await clickMove(page, 'd2d4');
  await waitMoves(4);
  await takeBackTo(2);
  await waitReady(page);
  let now = await state(page);
  assert.equal(now.moves.length, 2);
  assert.equal(now.moves[0], 'e2e4');
  await takeBackTo(0);
  await waitReady(page);
  now = await state(page);
  assert.deepEqual(now.moves, []);
  assert.equal(now.fen, start);
  assert.equal(await page.$eval('#take-back', (b) => b.disabled), true);

  await resign(page);
  now = await state(page);
  assert.equal(now.result, '0-1 (resignation)');
  assert.equal(now.state, 'over');
  // The board takes no move after the end: selecting a piece shows no targets.
  await clickSquare(page, 'g1');
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.equal(await page.$$eval('cg-board square.move-dest', (squares) => squares.length), 0);
  assert.deepEqual((await state(page)).moves, []);
});

test('the player as black against the other engine: it opens, and take back lets it play again', async () => {
  await newGame(page, {variant: 'gothic', color: 'black', engine: 'orvane'});
  await waitMoves(1);
  let now = await state(page);
  assert.equal(now.orientation, 'black', 'the player\'s side at the bottom without a click');
  assert.equal(now.moves.length, 1);
  assert.equal(perftMoves('gothic', 'startpos', now.moves).error, undefined);
  await takeBackTo(0);
  await waitMoves(1);
  now = await state(page);
  assert.equal(now.moves.length, 1, 'the engine moved again');
  await newGame(page, {color: 'white', engine: 'orvane-random'});
});

test('a pasted FEN that is not taken shows why and leaves the game alone', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
  await clickMove(page, 'e2e4');
  await waitMoves(2);
  const before = await state(page);
  const bad = [
    ['chess', 'not a fen', /FEN not taken: .*4 to 6 fields/],
    ['chess', 'not a fen at all', /FEN not taken: .*8 ranks/],
    ['chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1', /8 ranks/],
    ['gothic', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', /10 files/],
    ['chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 x', /move number/],
    ['chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1', /one king/],
    ['capablanca', '4k5/10/10/10/10/10/10/P3K5 w - - 0 1', /pawns cannot stand/],
    // Set-ups that game records could not carry.
    ['chess', '4k3/8/8/8/8/8/8/4K3 w - - 0 0', /move number "0"/],
    ['chess', '4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1', /en passant/],
    ['chess', '4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1', /Black is in check but not to move/],
  ];
  for (const [variant, fen, reason] of bad) {
    await setFen(page, variant, fen);
    const now = await state(page);
    assert.match(now.message, reason, fen);
    assert.equal(now.fen, before.fen, `the board changed after ${fen}`);
    assert.deepEqual(now.moves, before.moves);
    assert.equal(await page.$eval('#variant', (s) => s.value), variant);
  }
});

test('the fifty-move rule ends the game as a draw', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'chess', '7k/8/8/8/8/8/8/R3K3 w - - 99 80');
  await clickMove(page, 'a1a2');
  await waitReady(page);
  const now = await state(page);
  assert.equal(now.result, '1/2-1/2 (fifty-move rule)');
  assert.equal(now.state, 'over');
});

test('checkmate by the player ends the game, with the mate in the move list', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'capablanca', 'k9/10/1K8/10/10/10/10/9C w - - 0 1');
  await clickMove(page, 'j1j8');
  await waitReady(page);
  const now = await state(page);
  assert.equal(now.result, '1-0 (checkmate)');
  assert.match(await page.$eval('#moves', (list) => list.textContent), /Cj8#/);
  assert.equal(await page.$$eval('cg-board square.check', (squares) => squares.length), 1, 'the mated king is marked');
});

test('flip turns the board: white at the bottom first, black after', async () => {
  await newGame(page, {variant: 'chess', color: 'white'});
  const a1 = await squareCenter(page, 'a1');
  const h8 = await squareCenter(page, 'h8');
  assert.ok(a1.y > h8.y && a1.x < h8.x, 'a1 at the bottom left');
  const rank1 = await page.$$eval('cg-board piece.white.r-piece', (pieces) => pieces.map((p) => p.getBoundingClientRect().y));
  const rank8 = await page.$$eval('cg-board piece.black.r-piece', (pieces) => pieces.map((p) => p.getBoundingClientRect().y));
  assert.ok(Math.min(...rank1) > Math.max(...rank8), 'white pieces below black ones');
  await page.click('#flip');
  assert.equal((await state(page)).orientation, 'black');
  const rank1Flipped = await page.$$eval('cg-board piece.white.r-piece', (pieces) => pieces.map((p) => p.getBoundingClientRect().y));
  const rank8Flipped = await page.$$eval('cg-board piece.black.r-piece', (pieces) => pieces.map((p) => p.getBoundingClientRect().y));
  assert.ok(Math.max(...rank1Flipped) < Math.min(...rank8Flipped), 'white pieces on top after the flip');
  await page.click('#flip');
  assert.deepEqual(page.errors, []);
});

test('download PGN saves the game with its tags; copy FEN puts the FEN on the clipboard', async () => {
  await page.select('#color', 'white');
  await setFen(page, 'caparandom', 'rk7r/pppppppppp/10/10/10/10/PPPPPPPPPP/RK7R w KQkq - 0 1');
  await clickMove(page, 'b1j1');
  await waitMoves(2);
  const folder = mkdtempSync(join(tmpdir(), 'orvane-pgn-'));
  try {
    const session = await site.browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await page.click('#download-pgn');
    const file = join(folder, 'orvane-caparandom.pgn');
    // Chromium writes the file on its own time: poll for it, for up to a minute.
    for (let i = 0; i < 600 && !(existsSync(file) && readFileSync(file, 'utf8').endsWith('\n')); i++)
      await new Promise((done) => setTimeout(done, 100));
    assert.deepEqual(readdirSync(folder), ['orvane-caparandom.pgn']);
    const text = readFileSync(file, 'utf8');
    assert.equal(text, await page.evaluate(() => window.orvane.pgn()));
    assert.match(text, /\[Variant "Caparandom"\]\n\[SetUp "1"\]\n\[FEN "rk7r\/pppppppppp\/10\/10\/10\/10\/PPPPPPPPPP\/RK7R w KQkq - 0 1"\]/);
    assert.match(text, /\n1\. O-O /);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }

  await site.browser.defaultBrowserContext().overridePermissions(site.url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.$eval('#message', (m) => { m.textContent = ''; });
  await page.click('#copy-fen');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', {timeout: WAIT_MS});
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, (await state(page)).fen);
});

// Other tools take the page's FENs: KQkq in chess, never the rooks' files.
test('chess FENs as chess.js reads them: KQkq after 1. Nf3, and on through the game', async () => {
  await newGame(page, {variant: 'chess', color: 'white', engine: 'orvane-random'});
  await clickMove(page, 'g1f3');
  await waitMoves(2);
  await clickMove(page, 'h1g1');
  await waitMoves(4);
  const fens = await page.evaluate(() => window.orvane.fens());
  assert.equal(fens[1], 'rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1');
  assert.equal(fens[3].split(' ')[2], 'Qkq', 'the king side right gone with its rook');
  for (const fen of fens) assert.equal(new Chess(fen).fen().split(' ').slice(0, 3).join(' '), fen.split(' ').slice(0, 3).join(' '));
  assert.equal((await state(page)).fen, fens[4]);
});

// Set-ups at the edges of what game-record readers take: the PGN written
// after them must read back, position for position.
const EDGE_SETUPS = [
  // En passant on the first move, the highest move number a set-up may have.
  {variant: 'chess', fen: '4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2000', first: 'e5d6', readers: [readWithChessJs, readWithChessops]},
  // Chess960 castling with a rook that is not the outermost: X-FEN names its file.
  {variant: 'fischerandom', fen: 'rk6/pppppppp/8/8/8/8/PPPPPPPP/RK3R1R w F - 0 1', first: 'b1f1', readers: [readWithChessops]},
];

for (const setup of EDGE_SETUPS) {
  test(`PGN after the set-up ${setup.fen} reads back`, async () => {
    await page.select('#color', 'white');
    await setFen(page, setup.variant, setup.fen);
    await clickMove(page, setup.first);
    await waitMoves(2);
    const now = await state(page);
    if (now.state === 'human') {
      const {legal} = perftMoves(setup.variant, await page.evaluate(() => window.orvane.startFen()), now.moves);
      await clickMove(page, legal[0]);
      await waitMoves(4);
    }
    const pgn = await page.evaluate(() => window.orvane.pgn());
    const positions = positionsOf(await page.evaluate(() => window.orvane.fens()));
    for (const read of setup.readers) assert.deepEqual(read(pgn), positions, `${read.name}:\n${pgn}`);
  });
}
