// Takes the pictures of the page in doc/page.md (the desktop one is in the
// README too): a Capablanca game on the clock (5+3) in headless Chromium, a
// few moves played on the board, on a desktop screen (a piece selected so
// that its legal targets show) and on a phone's (360x740, touch). Writes
// doc/web-capablanca-desktop.png and doc/web-capablanca-phone.png (or into
// the folder given). With --game-over, games at their end instead, the
// game-over panel showing: on the desktop a chess game the player mates, on
// the phone a Capablanca game the player resigns as black
// (doc/web-gameover-desktop.png, doc/web-gameover-phone.png).
//
// With --review, a reviewed game (doc/web-review-desktop.png, a Gothic game,
// and doc/web-review-phone.png, a chess game).
//
//   node web/bench/screenshots.mjs [--game-over | --review] [DIST] [FOLDER]
import {spawnSync} from 'node:child_process';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from '../test/support/browser.mjs';
import {clickMove, clickSquare, REPO, state, waitReady} from '../test/support/page.mjs';
import {startServer} from '../test/support/server.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const gameOver = args[0] === '--game-over';
if (gameOver) args.shift();
const reviewed = args[0] === '--review';
if (reviewed) args.shift();
const dist = args[0] || join(web, 'dist');
const folder = args[1] || join(web, '..', 'doc');

// The player's moves are the native orvane's choices, so that the pictures
// show a game rather than a rout.
const ORVANE = join(REPO, 'build/release/orvane');
const PLAYER_MOVES = 5;

function nativeChoice(startFen, moves, variant = 'capablanca', level = 20) {
  const input = ['uci', `setoption name UCI_Variant value ${variant}`, 'setoption name Seed value 7',
    `setoption name Skill Level value ${level}`,
    `position fen ${startFen}${moves.length ? ' moves ' + moves.join(' ') : ''}`, 'go movetime 100', 'quit', ''].join('\n');
  const run = spawnSync(ORVANE, [], {input, encoding: 'utf8', timeout: 60_000});
  const line = run.stdout.split('\n').find((l) => l.startsWith('bestmove '));
  if (!line) throw new Error(`no bestmove from ${ORVANE}: ${run.stderr}`);
  return line.split(' ')[1];
}

const SCREENS = [
  {name: 'desktop', viewport: {width: 1100, height: 820}, select: true},
  {name: 'phone', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2}, select: false},
];

// The desktop's game is set up at a position where White mates on f7 at once.
const MATE = {fen: 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4', move: 'h5f7'};

async function endGame(page, screen) {
  if (screen.name === 'desktop') {
    await page.$eval('#fen-input', (input, fen) => { input.value = fen; }, MATE.fen);
    await page.click('#set-fen');
    await page.waitForFunction(() => document.getElementById('message').textContent !== '');
    await waitReady(page);
    await clickMove(page, MATE.move);
  } else {
    const startFen = await page.evaluate(() => window.orvane.startFen());
    for (let i = 0; i < PLAYER_MOVES && (await state(page)).state === 'human'; i++) {
      await clickMove(page, nativeChoice(startFen, (await state(page)).moves));
      await waitReady(page);
    }
    await page.tap('#resign');
    await page.waitForSelector('#confirm[open]');
    await page.tap('#confirm-yes');
  }
  await page.waitForSelector('#game-over:not([hidden])');
}

const GAME_OVER_SCREENS = [
  {name: 'desktop', viewport: {width: 1100, height: 820},
    params: {variant: 'chess', engine: 'orvane', level: '8', color: 'white', 'time-control': '5+3'}},
  {name: 'phone', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
    params: {variant: 'capablanca', engine: 'orvane', level: '7', color: 'black', 'time-control': '5+3'}},
];

// A review: the player's moves drawn at a low level, so that some are
// mistakes; the list marked, the counts, and the position before the first
// mistake with its sentence.
const REVIEW_SCREENS = [
  {name: 'desktop', viewport: {width: 1100, height: 820}, variant: 'gothic', level: 2},
  {name: 'phone', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
    variant: 'chess', level: 0},
];

async function reviewGame(page, screen) {
  const startFen = await page.evaluate(() => window.orvane.startFen());
  for (let i = 0; i < 8 && (await state(page)).state === 'human'; i++) {
    await clickMove(page, nativeChoice(startFen, (await state(page)).moves, screen.variant, screen.level));
    await waitReady(page);
  }
  await page.click('#review');
  await page.waitForSelector('#moves button[data-class]');
  await page.click('#moves button[data-ply="1"]');
  await page.click('#next-mistake');
}

const site = await startServer(dist);
const chromium = await launchBrowser();
try {
  for (const screen of reviewed ? REVIEW_SCREENS : []) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(screen.viewport);
    const params = {variant: screen.variant, engine: 'orvane', level: '20', color: 'white'};
    await page.goto(`${site.url}?${new URLSearchParams(params)}`, {waitUntil: 'load'});
    await waitReady(page);
    await reviewGame(page, screen);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const png = join(folder, `web-review-${screen.name}.png`);
    await page.screenshot({path: png, fullPage: screen.name === 'phone'});
    console.log(`wrote ${png}`);
    await context.close();
  }
  for (const screen of gameOver ? GAME_OVER_SCREENS : []) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(screen.viewport);
    await page.goto(`${site.url}?${new URLSearchParams(screen.params)}`, {waitUntil: 'load'});
    await waitReady(page);
    await endGame(page, screen);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const png = join(folder, `web-gameover-${screen.name}.png`);
    await page.screenshot({path: png});
    console.log(`wrote ${png}`);
    await context.close();
  }
  for (const screen of gameOver || reviewed ? [] : SCREENS) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(screen.viewport);
    const params = new URLSearchParams({variant: 'capablanca', engine: 'orvane', color: 'white', 'time-control': '5+3'});
    await page.goto(`${site.url}?${params}`, {waitUntil: 'load'});
    await waitReady(page);
    const startFen = await page.evaluate(() => window.orvane.startFen());
    for (let i = 0; i < PLAYER_MOVES && (await state(page)).state === 'human'; i++) {
      await clickMove(page, nativeChoice(startFen, (await state(page)).moves));
      await waitReady(page);
    }
    // The piece the player would move next, selected: its targets show.
    if (screen.select) await clickSquare(page, nativeChoice(startFen, (await state(page)).moves).slice(0, 2));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const png = join(folder, `web-capablanca-${screen.name}.png`);
    await page.screenshot({path: png, fullPage: screen.name === 'phone'});
    console.log(`wrote ${png}`);
    await context.close();
  }
} finally {
  await chromium.close();
  await site.close();
}
