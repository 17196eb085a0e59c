// The page as a place to play: games on the clock ended by the flag, replay
// by keys and clicks, a reload that keeps the game, a link that opens it,
// offline play after the first load, a phone's screen played by touch, the
// level picker, and what a screen reader and a keyboard reach. Every game is
// replayed by the native orvane-perft.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {
  answer, clickMove, clickSquare, levelForUciElo, perftMoves, resign, servedSiteAndBrowser, setFen, squareCenter, state, WAIT_MS,
  waitReady,
} from './support/page.mjs';

const site = servedSiteAndBrowser();

// A page in a browser context of its own (own storage, own service
// worker). speed > 1 runs the page's clock that many times faster than real
// time, so that a minute's flag falls in seconds; the page reads its clock
// from performance.now, like any other timing.
async function freshPage(params = {}, {speed = 1, viewport = {width: 1200, height: 900}} = {}) {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  if (speed !== 1) {
    await page.evaluateOnNewDocument((factor) => {
      const real = performance.now.bind(performance);
      const origin = real();
      performance.now = () => origin + (real() - origin) * factor;
    }, speed);
  }
  // Every line and query the page posts to the engine's Worker, in order.
  await page.evaluateOnNewDocument(() => {
    window.posted = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message) {
      window.posted.push(message);
      return post.call(this, message);
    };
  });
  page.context = context;
  if (params !== null) {
    await page.goto(`${site.url}?${new URLSearchParams(params)}`, {waitUntil: 'load'});
    await waitReady(page);
  }
  return page;
}

const clocks = (page) => page.evaluate(() => ({
  white: document.getElementById('clock-white').textContent,
  black: document.getElementById('clock-black').textContent,
  whiteMs: Number(document.getElementById('clock-white').dataset.ms),
  blackMs: Number(document.getElementById('clock-black').dataset.ms),
}));

async function waitPlies(page, count) {
  await page.waitForFunction(
    (n) => document.getElementById('moves').dataset.uci.split(' ').filter(Boolean).length >= n, {timeout: WAIT_MS}, count);
  await waitReady(page);
}

// The first legal move of the player by orvane-perft, clicked on the board.
async function playSomething(page, variant) {
  const now = await state(page);
  const startFen = await page.evaluate(() => window.orvane.startFen());
  const {legal, error} = perftMoves(variant, startFen, now.moves);
  assert.equal(error, undefined, error);
  const plain = legal.filter((m) => m.length === 4);
  await clickMove(page, plain[(now.moves.length * 7) % plain.length]);
  await waitReady(page);
}

function assertLegalGame(variant, startFen, moves) {
  const replay = perftMoves(variant, startFen, moves);
  assert.equal(replay.error, undefined, `illegal move in ${moves.join(' ')}: ${replay.error}`);
}

test('a game on the clock: both clocks run, the engine gets them, and the flag ends it', async () => {
  const page = await freshPage({variant: 'chess', engine: 'orvane', 'time-control': '1+0', color: 'white'}, {speed: 4});
  // White's clock runs from the start; black's waits for white's first move.
  const start = await clocks(page);
  assert.match(start.white, /^(1:00|0:[0-5]\d)$/);
  assert.equal(start.black, '1:00');
  await playSomething(page, 'chess');
  await playSomething(page, 'chess');
  const during = await clocks(page);
  assert.ok(during.whiteMs < 60_000, `white's clock ran: ${during.white}`);
  assert.ok(during.blackMs <= 60_000);
  // The engine was told both clocks and no increment.
  const goes = await page.evaluate(() => window.posted.filter((m) => typeof m === 'string' && m.startsWith('go ')));
  assert.ok(goes.length >= 2);
  for (const go of goes) assert.match(go, /^go wtime \d+ btime \d+ winc 0 binc 0$/);
  // Now the player waits: in about fifteen real seconds white's minute is gone.
  await page.waitForFunction(() => document.body.dataset.state === 'over', {timeout: WAIT_MS});
  const now = await state(page);
  assert.equal(now.result, '0-1 (time)');
  const end = await clocks(page);
  assert.equal(end.white, '0:00');
  assert.match(end.black, /^0:[0-5]\d$|^1:00$/);
  assert.match(await page.evaluate(() => window.orvane.pgn()), /\[Result "0-1"\]\n\[Termination "time forfeit"\]/);
  assertLegalGame('chess', await page.evaluate(() => window.orvane.startFen()), now.moves);
  // The board takes no move after the flag.
  await clickSquare(page, 'g1');
  assert.equal(await page.$$eval('cg-board square.move-dest', (squares) => squares.length), 0);
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

test('a flag against a side that cannot mate draws, and the increment is added', async () => {
  const page = await freshPage({variant: 'capablanca', engine: 'orvane-random', 'time-control': '3+2', color: 'white'},
    {speed: 60});
  await setFen(page, 'capablanca', '4k5/10/10/10/10/10/10/R3K5 w - - 0 1');
  await page.waitForFunction(() => document.body.dataset.state === 'over', {timeout: WAIT_MS});
  const now = await state(page);
  assert.equal(now.result, '1/2-1/2 (time, Black cannot mate)');
  const goes = await page.evaluate(() => window.posted.filter((m) => typeof m === 'string' && m.startsWith('go ')));
  for (const go of goes) assert.match(go, /winc 2000 binc 2000$/);
  await page.context.close();
});

test('replay: click a move, step with the keys, the board is read-only until live again', async () => {
  const page = await freshPage({variant: 'gothic', engine: 'orvane-random', color: 'white'});
  await playSomething(page, 'gothic');
  await waitPlies(page, 2);
  await playSomething(page, 'gothic');
  await waitPlies(page, 4);
  const live = await state(page);
  const fens = await page.evaluate(() => window.orvane.fens());
  const shown = async () => page.evaluate(() => ({
    view: document.body.dataset.view, fen: document.getElementById('fen').textContent,
    current: document.querySelector('#moves [aria-current]')?.dataset.uci || null,
  }));
  assert.deepEqual(await shown(), {view: 'live', fen: fens[4], current: live.moves[3]});

  await page.click(`#moves button[data-ply="2"]`);
  assert.deepEqual(await shown(), {view: 'replay', fen: fens[2], current: live.moves[1]});
  // Read-only: a piece of the player shows no targets.
  await clickSquare(page, 'b1');
  assert.equal(await page.$$eval('cg-board square.move-dest', (squares) => squares.length), 0);
  await page.keyboard.press('ArrowLeft');
  assert.equal((await shown()).fen, fens[1]);
  await page.keyboard.press('Home');
  assert.deepEqual(await shown(), {view: 'replay', fen: fens[0], current: null});
  await page.keyboard.press('ArrowLeft');
  assert.equal((await shown()).fen, fens[0], 'nothing before the start');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  assert.equal((await shown()).fen, fens[2]);
  await page.keyboard.press('End');
  assert.deepEqual(await shown(), {view: 'live', fen: fens[4], current: live.moves[3]});
  await page.keyboard.press('ArrowLeft');
  assert.equal((await shown()).view, 'replay');
  await page.click('#live');
  assert.equal((await shown()).view, 'live');
  // Live again, the player moves on.
  await playSomething(page, 'gothic');
  await waitPlies(page, 6);
  assertLegalGame('gothic', 'startpos', (await state(page)).moves);
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

test('a reload keeps the game, its settings and its clocks', async () => {
  const page = await freshPage({variant: 'caparandom', engine: 'orvane', 'time-control': '5+3', color: 'black', level: '7'});
  await waitPlies(page, 1);
  await playSomething(page, 'caparandom');
  await waitPlies(page, 3);
  const before = await state(page);
  const startFen = await page.evaluate(() => window.orvane.startFen());
  const clocksBefore = await clocks(page);
  assert.equal(await page.evaluate(() => location.search), '', 'the address lets the reload go on with the kept game');
  await page.reload({waitUntil: 'load'});
  await waitReady(page);
  const after = await state(page);
  assert.deepEqual(after.moves, before.moves);
  assert.equal(after.fen, before.fen);
  assert.equal(await page.evaluate(() => window.orvane.startFen()), startFen);
  const settings = await page.evaluate(() => ['variant', 'engine', 'time-control', 'color', 'level']
    .map((id) => document.getElementById(id).value));
  assert.deepEqual(settings, ['caparandom', 'orvane', '5+3', 'black', '7']);
  const clocksAfter = await clocks(page);
  assert.ok(Math.abs(clocksAfter.whiteMs - clocksBefore.whiteMs) < 5000, `${clocksBefore.white} then ${clocksAfter.white}`);
  // The kept game goes on.
  await playSomething(page, 'caparandom');
  await waitPlies(page, 5);
  assertLegalGame('caparandom', startFen, (await state(page)).moves);
  // A damaged record naming a program the site lacks still reloads into a game
  // that plays, with orvane at full strength.
  await page.evaluate(() => {
    const record = JSON.parse(localStorage.getItem('orvane-game'));
    localStorage.setItem('orvane-game', JSON.stringify({...record, engineName: '../nowhere', level: 'x'}));
  });
  await page.reload({waitUntil: 'load'});
  await waitReady(page);
  assert.deepEqual(await page.evaluate(() => ['engine', 'level'].map((id) => document.getElementById(id).value)),
    ['orvane', '20']);
  await playSomething(page, 'caparandom');
  await waitPlies(page, 7);
  assertLegalGame('caparandom', startFen, (await state(page)).moves);
  await page.context.close();
});

test('a shared link opens its game with its settings, and one with a position alone sets it up', async () => {
  const settings = {variant: 'gothic', engine: 'orvane', level: '7', 'time-control': '5+3', color: 'black'};
  const page = await freshPage(settings);
  await waitPlies(page, 1);
  await playSomething(page, 'gothic');
  await waitPlies(page, 3);
  await playSomething(page, 'gothic');
  await waitPlies(page, 5);
  const played = await state(page);
  const context = page.context;
  await context.overridePermissions(site.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.$eval('#message', (m) => { m.textContent = ''; });
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', {timeout: WAIT_MS});
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, await page.evaluate(() => window.orvane.link()));

  // Opened elsewhere (no storage of its own), the link shows the same game
  // with the same settings, the player's side at the bottom, and the engine
  // plays on at level 7 on the 5+3 clock.
  const other = await freshPage(null);
  await other.goto(link, {waitUntil: 'load'});
  await waitReady(other);
  const opened = await state(other);
  assert.deepEqual(opened.moves, played.moves);
  assert.equal(opened.fen, played.fen);
  assert.equal(opened.orientation, 'black');
  assert.deepEqual(await other.evaluate(() => ['variant', 'engine', 'level', 'time-control', 'color']
    .map((id) => document.getElementById(id).value)), ['gothic', 'orvane', '7', '5+3', 'black']);
  assert.deepEqual(await clocks(other).then(({white, black}) => [white, black]), ['5:00', '5:00']);
  await playSomething(other, 'gothic');
  await waitPlies(other, 7);
  const posted = await other.evaluate(() => window.posted.filter((m) => typeof m === 'string'));
  assert.ok(posted.includes('setoption name Skill Level value 7'), posted.join(' | '));
  assert.match(posted.filter((m) => m.startsWith('go ')).at(-1), /winc 3000 binc 3000$/);
  assertLegalGame('gothic', 'startpos', (await state(other)).moves);
  await other.context.close();

  // A position alone, and a link whose game the rules refuse.
  const position = await freshPage(null);
  const fen = 'rk8/pppppppppp/10/10/10/10/PPPPPPPPPP/RK7R w AJa - 0 1';
  await position.goto(`${site.url}?variant=caparandom&fen=${encodeURIComponent(fen)}`, {waitUntil: 'load'});
  await waitReady(position);
  // As the engine writes it: castling rights king side first.
  assert.equal(await position.evaluate(() => window.orvane.startFen()), fen.replace('AJa', 'JAa'));
  assert.deepEqual((await state(position)).moves, []);
  await position.goto(`${site.url}?variant=chess&moves=e2e4+e7e5+e1g1`, {waitUntil: 'load'});
  await waitReady(position);
  const refused = await state(position);
  assert.match(refused.message, /could not be opened: move 3 \("e1g1"\) is not legal/);
  assert.deepEqual(refused.moves, []);
  await position.context.close();
  await context.close();
});

test('offline after the first load: the page reloads from its cache and plays', async () => {
  const page = await freshPage({variant: 'gothic', engine: 'orvane', color: 'white'});
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: WAIT_MS});
  // Installable: Chromium finds nothing against it but the test's own
  // incognito context.
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
  assert.deepEqual((await session.send('Page.getAppManifest')).errors, []);
  await session.detach();
  await playSomething(page, 'gothic');
  await waitPlies(page, 2);
  const before = await state(page);

  await page.setOfflineMode(true);
  // Every address of the page: the kept game under the folder and
  // index.html, a new game from presets in a query.
  for (const address of ['', 'index.html']) {
    await page.goto(`${site.url}${address}`, {waitUntil: 'load'});
    await waitReady(page);
    assert.deepEqual((await state(page)).moves, before.moves, `the kept game at /${address}, from the cache`);
  }
  await page.goto(`${site.url}?variant=gothic&color=white`, {waitUntil: 'load'});
  await waitReady(page);
  assert.deepEqual((await state(page)).moves, [], 'a new game from the address\'s presets');
  assert.equal(await page.$eval('#variant', (s) => s.value), 'gothic');
  await playSomething(page, 'gothic');
  await waitPlies(page, 2);
  assertLegalGame('gothic', 'startpos', (await state(page)).moves);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

// Touch on the board: a tap on each square, or a finger dragged between them.
async function tapMove(page, move) {
  const before = (await state(page)).moves.length;
  for (const square of [move.slice(0, 2), move.slice(2, 4)]) {
    const {x, y} = await squareCenter(page, square);
    await page.touchscreen.tap(x, y);
  }
  await waitPlies(page, before + 1);
}

async function touchDrag(page, move) {
  const before = (await state(page)).moves.length;
  const from = await squareCenter(page, move.slice(0, 2));
  const to = await squareCenter(page, move.slice(2, 4));
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  await page.touchscreen.touchMove(to.x, to.y);
  await page.touchscreen.touchEnd();
  await waitPlies(page, before + 1);
}

test('a phone: the 10x8 board fits 360 pixels without sideways scrolling, and moves by tap and drag', async () => {
  const phone = {width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
  const page = await freshPage({variant: 'capablanca', engine: 'orvane-random', color: 'white', 'time-control': '5+3'},
    {viewport: phone});
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    board: document.querySelector('cg-board').getBoundingClientRect().right,
    controls: Math.max(...[...document.querySelectorAll('button, select, input')]
      .map((element) => element.getBoundingClientRect().right)),
  }));
  assert.ok(widths.page <= 360, `the page is ${widths.page} px wide`);
  assert.ok(widths.board <= 360, `the board reaches ${widths.board} px`);
  assert.ok(widths.controls <= 360, `a control reaches ${widths.controls} px`);
  // With the game running the set-up form is folded away: the board, both
  // clocks and the game's buttons fit the screen, and one button opens the
  // form again.
  const shown = (id) => page.$eval(`#${id}`, (element) => element.getClientRects().length > 0);
  assert.equal(await shown('variant'), false, 'the set-up form is folded');
  const lowest = await page.evaluate(() => Math.max(...['cg-board', '#clock-white', '#clock-black', '#take-back', '#flip',
    '#resign', '#back', '#live'].map((selector) => document.querySelector(selector).getBoundingClientRect().bottom)));
  assert.ok(lowest <= 740, `the game reaches ${lowest} px down a 740 px screen`);
  await page.tap('#setup-toggle');
  assert.equal(await shown('variant'), true, 'the form opens from its button');
  assert.equal(await page.$eval('#setup-toggle', (b) => b.getAttribute('aria-expanded')), 'true');
  // The chosen level's text, its figure included, fits its menu (with room for the arrow).
  await page.waitForFunction(() => document.querySelector('#level option').textContent.includes(' Elo'));
  const level = await page.$eval('#level', (select) => {
    const style = getComputedStyle(select);
    const context = document.createElement('canvas').getContext('2d');
    context.font = `${style.fontSize} ${style.fontFamily}`;
    return {text: context.measureText(select.selectedOptions[0].textContent).width, menu: select.clientWidth};
  });
  assert.ok(level.text + 30 <= level.menu, `the level's text is ${level.text} px in a ${level.menu} px menu`);
  await page.tap('#setup-toggle');
  assert.equal(await shown('variant'), false);
  const startFen = await page.evaluate(() => window.orvane.startFen());
  // More moves than the list shows at once: it must scroll down, not sideways.
  for (let turn = 0; turn < 6 && (await state(page)).state !== 'over'; turn++) {
    const {legal} = perftMoves('capablanca', startFen, (await state(page)).moves);
    const move = legal.filter((m) => m.length === 4)[turn * 5 % legal.length];
    if (turn === 1) await touchDrag(page, move);
    else await tapMove(page, move);
    await waitReady(page);
  }
  const now = await state(page);
  assert.ok(now.moves.length >= 6);
  assertLegalGame('capablanca', startFen, now.moves);
  const list = await page.$eval('#moves', (moves) => ({
    scrollWidth: moves.scrollWidth,
    clientWidth: moves.clientWidth,
    right: moves.getBoundingClientRect().right,
    itemsRight: Math.max(...[...moves.querySelectorAll('li')].map((li) => li.getBoundingClientRect().right)),
  }));
  assert.ok(list.scrollWidth <= list.clientWidth && list.itemsRight <= list.right, JSON.stringify(list));
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

test('the level picker: 0 to 20, sent as Skill Level before the engine thinks', async () => {
  const page = await freshPage({variant: 'chess', engine: 'orvane', color: 'white'});
  const values = await page.$$eval('#level option', (options) => options.map((o) => o.value));
  assert.deepEqual(values, Array.from({length: 21}, (_, i) => String(i)));
  assert.equal(await page.$eval('#level', (s) => s.value), '20');
  // Each level with the engine's own figure for the variant: the UCI_Elo
  // value that asks the native engine for that very level, the one figure
  // the options and the README show too.
  await page.waitForFunction(() => document.querySelector('#level option').textContent.includes(' Elo'));
  const labels = await page.$$eval('#level option', (options) => options.map((o) => o.textContent));
  for (const level of [0, 10, 20]) {
    const match = new RegExp(`^Level ${level} · (\\d+) Elo$`).exec(labels[level]);
    assert.ok(match, labels[level]);
    assert.equal(levelForUciElo('chess', Number(match[1])), level, labels[level]);
  }
  await page.select('#level', '5');
  await page.select('#color', 'black');
  await page.click('#new-game');
  await waitPlies(page, 1);
  const posted = await page.evaluate(() => window.posted.filter((m) => typeof m === 'string'));
  const go = posted.lastIndexOf('go movetime 500');
  const level = posted.lastIndexOf('setoption name Skill Level value 5');
  assert.ok(level >= 0 && level < go, posted.join(' | '));
  assertLegalGame('chess', 'startpos', (await state(page)).moves);
  // Orvane Random has no levels.
  await page.select('#engine', 'orvane-random');
  assert.equal(await page.$eval('#level', (s) => s.disabled), true);
  await page.context.close();
});

test('keyboard and screen reader: every control is reached by Tab, the engine\'s moves and the result are announced in SAN', async () => {
  const page = await freshPage({variant: 'chess', engine: 'orvane', color: 'black'});
  await waitPlies(page, 1);
  const announced = await page.$eval('#announce', (p) => ({text: p.textContent, live: p.getAttribute('aria-live')}));
  const san = await page.$eval('#moves button.move', (b) => b.textContent);
  assert.equal(announced.live, 'assertive');
  assert.match(announced.text, new RegExp(`plays ${san.replace(/[+#]/g, '\\$&')}\\.$`));

  const reached = new Set();
  await page.focus('#variant');
  for (let i = 0; i < 40; i++) {
    reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    await page.keyboard.press('Tab');
  }
  for (const id of ['variant', 'engine', 'level', 'time-control', 'color', 'new-game', 'take-back', 'flip', 'resign',
    'download-pgn', 'copy-link', 'show-eval', 'copy-fen', 'fen-input', 'set-fen', 'back'])
    assert.ok(reached.has(id), `${id} is not reached by Tab (reached: ${[...reached].join(', ')})`);
  assert.ok(reached.has('move'), 'the moves of the list are reached by Tab');

  await resign(page);
  assert.match(await page.$eval('#announce', (p) => p.textContent), /^Game over: 1-0, resignation\.$/);
  assertLegalGame('chess', 'startpos', (await state(page)).moves);
  await page.context.close();
});

test('the evaluation: the engine\'s last score from White\'s side, when the engine gives one', async () => {
  const page = await freshPage({variant: 'gothic', engine: 'orvane', color: 'black'});
  await waitPlies(page, 1);
  const offersInfo = await page.evaluate(() => new Promise((done) => {
    const worker = new Worker('orvane.js');
    const options = [];
    worker.onmessage = (event) => {
      if (typeof event.data === 'string' && event.data.startsWith('option name ')) options.push(event.data);
      if (event.data === 'uciok') {
        worker.terminate();
        done(options.some((line) => line.startsWith('option name Info ')));
      }
    };
    worker.postMessage('uci');
  }));
  const posted = await page.evaluate(() => window.posted.filter((m) => typeof m === 'string'));
  assert.ok(posted.includes('setoption name Info value true'), 'the page asks for the score');
  const shown = await page.evaluate(() => ({
    text: document.getElementById('eval').textContent, bar: document.getElementById('eval-fill').style.width,
  }));
  if (offersInfo) assert.match(shown.text, /^([+-]?\d+\.\d\d|[+-]M\d+)$/, 'a score once the engine gives one');
  else assert.deepEqual(shown, {text: '–', bar: '50%'}, 'no score from an engine without the Info option');
  // Unticked, the page neither shows a score nor asks for one.
  await page.click('#show-eval');
  assert.equal(await page.$eval('.eval', (e) => getComputedStyle(e).visibility), 'hidden');
  // Taken back, the engine opens again, now without the score: wait for its
  // next go (the list may look the same before and after).
  const goes = (lines) => lines.filter((m) => typeof m === 'string' && m.startsWith('go ')).length;
  const before = goes(await page.evaluate(() => window.posted));
  await page.click('#take-back');
  await page.waitForFunction((n) => window.posted.filter((m) => typeof m === 'string' && m.startsWith('go ')).length > n,
    {timeout: WAIT_MS}, before);
  await waitPlies(page, 1);
  const after = await page.evaluate(() => window.posted.filter((m) => typeof m === 'string'));
  assert.equal(after.slice(posted.length).filter((m) => m === 'setoption name Info value false').length, 1);
  await page.context.close();
});

test('the player\'s side at the bottom; New game and Resign ask first; the game-over panel and its rematch', async () => {
  const page = await freshPage({variant: 'chess', engine: 'orvane-random', color: 'black', 'time-control': '3+2'});
  await waitPlies(page, 1);
  const names = () => page.evaluate(() => ({
    top: document.querySelector('#clock-top-slot .clock-name').textContent,
    bottom: document.querySelector('#clock-bottom-slot .clock-name').textContent,
    bottomClock: document.querySelector('#clock-bottom-slot time').id,
  }));
  assert.equal((await state(page)).orientation, 'black', 'black at the bottom without a click');
  assert.deepEqual(await names(), {top: 'Orvane Random', bottom: 'You', bottomClock: 'clock-black'});
  await playSomething(page, 'chess');
  await waitPlies(page, 3);
  const before = await state(page);
  const game = await page.evaluate(() => document.body.dataset.game);

  // Declined by its button and by Escape, each question leaves the game as it was.
  for (const [button, decline] of [['new-game', 'no'], ['resign', 'no'], ['new-game', 'Escape'], ['resign', 'Escape']]) {
    await page.click(`#${button}`);
    if (decline === 'no') await answer(page, 'no');
    else {
      await page.waitForSelector('#confirm[open]');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.getElementById('confirm').open);
    }
    const now = await state(page);
    assert.deepEqual([now.moves, now.fen, now.result, now.state], [before.moves, before.fen, '', 'human'], `${button} ${decline}`);
    assert.equal(await page.evaluate(() => document.body.dataset.game), game);
  }
  // Flip still turns the board, clocks with it.
  await page.click('#flip');
  assert.equal((await state(page)).orientation, 'white');
  assert.deepEqual(await names(), {top: 'You', bottom: 'Orvane Random', bottomClock: 'clock-white'});

  await resign(page);
  const over = await page.evaluate(() => ({
    visible: document.getElementById('game-over').getClientRects().length > 0,
    title: document.getElementById('game-over-title').textContent,
    reason: document.getElementById('game-over-reason').textContent,
    rematch: document.getElementById('rematch').getClientRects().length > 0,
    eval: document.getElementById('eval').textContent,
  }));
  assert.deepEqual(over, {visible: true, title: 'Orvane Random wins', reason: 'You resigned · 1-0', rematch: true, eval: '1-0'});
  assertLegalGame('chess', 'startpos', (await state(page)).moves);

  // Rematch, taken with the keyboard (the panel's first button has the
  // focus): the same settings, colours swapped, a fresh game, white at the bottom.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'rematch');
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => document.body.dataset.game !== n, {timeout: WAIT_MS}, game);
  await waitReady(page);
  const rematch = await state(page);
  assert.deepEqual([rematch.moves, rematch.result, rematch.orientation], [[], '', 'white']);
  assert.deepEqual(await page.evaluate(() => ['variant', 'engine', 'time-control', 'color']
    .map((id) => document.getElementById(id).value)), ['chess', 'orvane-random', '3+2', 'white']);
  assert.deepEqual(await names(), {top: 'Orvane Random', bottom: 'You', bottomClock: 'clock-white'});
  assert.equal(await page.$eval('#game-over', (panel) => panel.hidden), true);
  assert.equal(await page.$eval('#eval', (e) => e.textContent), '–');
  // A game without moves is left without a question.
  await page.click('#new-game');
  await page.waitForFunction((n) => Number(document.body.dataset.game) > n, {timeout: WAIT_MS}, Number(game) + 1);
  assert.equal(await page.$eval('#confirm', (dialog) => dialog.open), false);
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

// The clock is pushed past the flag in the same event as the press that
// completes the move, so that no tick of the page can see the flag first.
async function pressAfterFlag(page) {
  await page.evaluate(() => {
    const press = () => {
      window.clockShift += 3_600_000;
      removeEventListener('mousedown', press, true);
    };
    // The first press picks the piece up, the second puts it down.
    addEventListener('mousedown', () => addEventListener('mousedown', press, true), {capture: true, once: true});
  });
}

test('a move after the flag fell is refused, and the flag decides the game by the rules', async () => {
  const cases = [
    // A lone bishop against a rook could still mate (the rook blocking its
    // own king): the player's flag loses.
    {fen: '4k3/8/8/8/8/1b6/8/R3K3 w - - 0 1', move: 'a1a7', result: '0-1 (time)'},
    // A bare king cannot mate: the flag draws.
    {fen: '4k3/8/8/8/8/8/8/R3K3 w - - 0 1', move: 'a1a7', result: '1/2-1/2 (time, Black cannot mate)'},
  ];
  for (const c of cases) {
    const page = await freshPage(null);
    await page.evaluateOnNewDocument(() => {
      window.clockShift = 0;
      const real = performance.now.bind(performance);
      performance.now = () => real() + window.clockShift;
    });
    await page.goto(`${site.url}?${new URLSearchParams({variant: 'chess', engine: 'orvane-random', color: 'white',
      'time-control': '1+0'})}`, {waitUntil: 'load'});
    await waitReady(page);
    await setFen(page, 'chess', c.fen);
    await pressAfterFlag(page);
    await clickSquare(page, c.move.slice(0, 2));
    await clickSquare(page, c.move.slice(2, 4));
    await page.waitForFunction(() => document.body.dataset.state === 'over', {timeout: WAIT_MS});
    const now = await state(page);
    assert.deepEqual([now.moves, now.result], [[], c.result], c.fen);
    assert.equal((await clocks(page)).white, '0:00');
    assert.deepEqual(page.errors, []);
    await page.context.close();
  }
});

test('a kept game that does not parse: a fresh game and a message, never NaN', async () => {
  const page = await freshPage({variant: 'capablanca', engine: 'orvane-random', color: 'white', 'time-control': '3+2'});
  await playSomething(page, 'capablanca');
  await waitPlies(page, 2);
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('orvane-game')));
  const damages = [
    {clock: {remaining: {white: 'soon', black: 180000}}},
    {clock: {remaining: null}},
    {timeControl: 'toString'},
    {timeControl: '__proto__'},
    {moves: 'e2e4'},
  ];
  for (const damage of damages) {
    await page.evaluate((record) => localStorage.setItem('orvane-game', JSON.stringify(record)), {...kept, ...damage});
    await page.reload({waitUntil: 'load'});
    await waitReady(page);
    const now = await state(page);
    assert.match(now.message, /kept game could not be opened/, JSON.stringify(damage));
    assert.deepEqual(now.moves, []);
    const faces = await clocks(page);
    assert.ok(/^\d+:\d\d$|^–$/.test(faces.white) && /^\d+:\d\d$|^–$/.test(faces.black), JSON.stringify(faces));
    await playSomething(page, (await page.$eval('#variant', (s) => s.value)));
    assert.doesNotMatch(JSON.stringify(await clocks(page)), /NaN/);
  }
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

test('arrows and circles on the board, the material difference by the clocks, a sound switch that is kept', async () => {
  const page = await freshPage({variant: 'chess', engine: 'orvane-random', color: 'white'});
  await setFen(page, 'chess', 'r3k3/pp6/8/8/8/8/PPP5/R2QK3 w - - 0 1');
  const material = await page.evaluate(() => ['white', 'black'].map((side) =>
    [...document.querySelectorAll(`#material-${side} .material-piece`)].map((icon) => icon.dataset.piece).join('')));
  assert.deepEqual(material, ['qp', '']);
  // A right-button drag draws an arrow, a right click on one square a circle.
  const rightDrag = async (from, to) => {
    const a = await squareCenter(page, from);
    const b = await squareCenter(page, to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down({button: 'right'});
    await page.mouse.move(b.x, b.y, {steps: 4});
    await page.mouse.up({button: 'right'});
  };
  await rightDrag('d1', 'd7');
  await rightDrag('e8', 'e8');
  // chessgroundx draws its shapes on the next animation frame.
  await page.waitForFunction(() => document.querySelectorAll('.cg-shapes circle').length > 0, {timeout: WAIT_MS});
  const shapes = await page.evaluate(() => ({
    arrows: document.querySelectorAll('.cg-shapes line').length, circles: document.querySelectorAll('.cg-shapes circle').length,
  }));
  assert.deepEqual(shapes, {arrows: 1, circles: 1});
  // The sound switch, turned off, stays off on the next visit.
  assert.equal(await page.$eval('#sound', (box) => box.checked), true);
  await page.click('#sound');
  await page.reload({waitUntil: 'load'});
  await waitReady(page);
  assert.equal(await page.$eval('#sound', (box) => box.checked), false);
  assert.deepEqual(page.errors, []);
  await page.context.close();
});

// The engine's go lines are held back while the player premoves, so that
// the premove is surely made during the engine's turn.
async function pageWithHeldThinks(params) {
  const page = await freshPage(null);
  await page.evaluateOnNewDocument(() => {
    window.held = [];
    window.holdGo = false;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message) {
      if (window.holdGo && typeof message === 'string' && message.startsWith('go ')) {
        window.held.push(() => post.call(this, message));
        return undefined;
      }
      return post.call(this, message);
    };
    window.releaseGo = () => {
      window.holdGo = false;
      for (const send of window.held.splice(0)) send();
    };
  });
  await page.goto(`${site.url}?${new URLSearchParams(params)}`, {waitUntil: 'load'});
  await waitReady(page);
  return page;
}

test('a premove made during the engine\'s think is played at once on the player\'s turn, on 8 and 10 files', async () => {
  const cases = [
    {variant: 'chess', first: 'e2e4', premove: 'g1f3'},
    {variant: 'capablanca', first: 'e2e4', premove: 'i1h3'},
  ];
  for (const c of cases) {
    const page = await pageWithHeldThinks({variant: c.variant, engine: 'orvane', color: 'white'});
    await page.evaluate(() => { window.holdGo = true; });
    await clickMove(page, c.first);
    await page.waitForFunction(() => document.body.dataset.state === 'thinking' && window.held.length === 1,
      {timeout: WAIT_MS});
    await clickSquare(page, c.premove.slice(0, 2));
    await clickSquare(page, c.premove.slice(2, 4));
    assert.equal(await page.$$eval('cg-board square.current-premove', (squares) => squares.length), 2, c.variant);
    await page.evaluate(() => window.releaseGo());
    await waitPlies(page, 4);
    const now = await state(page);
    assert.equal(now.moves[2], c.premove, `${c.variant}: ${now.moves.join(' ')}`);
    assertLegalGame(c.variant, 'startpos', now.moves);
    assert.deepEqual(page.errors, []);
    await page.context.close();
  }
});
