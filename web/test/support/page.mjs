// Driving the page as a person does: real mouse clicks and drags on the
// board's squares, the controls by their ids, and waits on DOM states (never
// on timers). Also the native orvane-perft, the independent check of every
// game played through the page.
import {spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';

import {launchBrowser} from './browser.mjs';
import {startServer} from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const REPO = resolve(here, '../../..');
export const SITE = process.env.ORVANE_WEB_DIST || join(REPO, 'web/dist');
export const PERFT = process.env.ORVANE_PERFT || join(REPO, 'build/release/tools/orvane-perft');

// Generous: a loaded two-core machine may take long to compile the engine.
export const WAIT_MS = 90_000;

// ORVANE_WEB_URL tests a site served elsewhere instead of SITE.
export const SITE_URL = process.env.ORVANE_WEB_URL || '';

export function checkSite() {
  if (!SITE_URL && !(existsSync(join(SITE, 'index.html')) && existsSync(join(SITE, 'orvane.wasm'))))
    throw new Error(`no built site in ${SITE}: run web/build.sh first (web/test.sh does)`);
  if (!existsSync(PERFT)) throw new Error(`no ${PERFT}: build the orvane-perft target first (web/test.sh does)`);
}

// Opens the page (with presets in the address) and waits for the first game.
export async function openPage(browser, base, params = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 1200, height: 900});
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.errors = errors;
  await page.goto(`${base}?${new URLSearchParams(params)}`, {waitUntil: 'load'});
  await waitReady(page);
  return page;
}

// Waits until the player is to move or the game is over.
export async function waitReady(page) {
  await page.waitForFunction(() => ['human', 'over'].includes(document.body.dataset.state), {timeout: WAIT_MS});
}

export async function state(page) {
  return page.evaluate(() => ({
    state: document.body.dataset.state,
    moves: document.getElementById('moves').dataset.uci.split(' ').filter(Boolean),
    fen: document.getElementById('fen').textContent,
    result: document.getElementById('result').textContent,
    message: document.getElementById('message').textContent,
    orientation: document.querySelector('.cg-wrap').classList.contains('orientation-black') ? 'black' : 'white',
  }));
}

// The centre of a square on the screen, from the cg-board element's box, the
// board's width and its orientation.
export async function squareCenter(page, square) {
  return page.evaluate((sq) => {
    const rect = document.querySelector('cg-board').getBoundingClientRect();
    const fen = document.getElementById('fen').textContent;
    const files = fen.split(' ')[0].split('/')[0].match(/\d+|./g)
      .reduce((n, t) => n + (/\d/.test(t) ? Number(t) : 1), 0);
    const black = document.querySelector('.cg-wrap').classList.contains('orientation-black');
    const file = sq.charCodeAt(0) - 97;
    const rank = Number(sq.slice(1)) - 1;
    const column = black ? files - 1 - file : file;
    const row = black ? rank : 7 - rank;
    return {x: rect.left + (column + 0.5) * rect.width / files, y: rect.top + (row + 0.5) * rect.height / 8};
  }, square);
}

export async function clickSquare(page, square) {
  const {x, y} = await squareCenter(page, square);
  await page.mouse.click(x, y);
}

export async function dragSquares(page, from, to) {
  const start = await squareCenter(page, from);
  const end = await squareCenter(page, to);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2, {steps: 5});
  await page.mouse.move(end.x, end.y, {steps: 5});
  await page.mouse.up();
}

// Plays a move given as the engine writes it by clicking its from square and
// its target square (for a castling in the random variants, the rook), then
// the promotion piece when there is one; waits until the page has taken it.
export async function clickMove(page, move) {
  const before = (await state(page)).moves.length;
  await clickSquare(page, move.slice(0, 2));
  await clickSquare(page, move.slice(2, 4));
  if (move.length > 4) {
    await page.waitForSelector(`#promotion:not([hidden]) button[data-piece="${move[4]}"]`, {timeout: WAIT_MS});
    await page.click(`#promotion button[data-piece="${move[4]}"]`);
  }
  await page.waitForFunction(
    (n) => document.getElementById('moves').dataset.uci.split(' ').filter(Boolean).length > n,
    {timeout: WAIT_MS}, before);
}

// Starts a new game with the page's own controls and waits until it is
// there (each game numbers itself in the body's data-game); a game in
// progress is given up when the page asks.
export async function newGame(page, {variant, color, engine} = {}) {
  if (variant) await page.select('#variant', variant);
  if (color) await page.select('#color', color);
  if (engine) await page.select('#engine', engine);
  const before = await page.evaluate(() => document.body.dataset.game || '');
  await page.click('#new-game');
  await page.waitForFunction((n) => document.getElementById('confirm').open || (document.body.dataset.game || '') !== n,
    {timeout: WAIT_MS}, before);
  if (await page.$eval('#confirm', (dialog) => dialog.open)) await answer(page, 'yes');
  await page.waitForFunction((n) => (document.body.dataset.game || '') !== n, {timeout: WAIT_MS}, before);
  await waitReady(page);
}

// Answers the page's question (New game, Resign) with 'yes' or 'no' once it is open.
export async function answer(page, reply) {
  await page.waitForSelector('#confirm[open]', {timeout: WAIT_MS});
  await page.click(`#confirm-${reply}`);
  await page.waitForFunction(() => !document.getElementById('confirm').open, {timeout: WAIT_MS});
}

// Resigns through the button and the page's question.
export async function resign(page) {
  await page.click('#resign');
  await answer(page, 'yes');
  await page.waitForFunction(() => document.body.dataset.state === 'over', {timeout: WAIT_MS});
}

// Sets up a pasted FEN of a variant through the page's own field and button.
export async function setFen(page, variant, fen) {
  await page.select('#variant', variant);
  await page.$eval('#fen-input', (input, text) => { input.value = text; }, fen);
  await page.$eval('#message', (m) => { m.textContent = ''; });
  await page.click('#set-fen');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', {timeout: WAIT_MS});
  await waitReady(page);
}

// The level the native orvane plays for a UCI_Elo value in a variant (its
// "debug on" trace names it): what a figure shown beside a level must map
// back to.
export const NATIVE_ORVANE = process.env.ORVANE_NATIVE || join(REPO, 'build/release/orvane');
export function levelForUciElo(variant, elo) {
  const input = [`setoption name UCI_Variant value ${variant}`, 'setoption name UCI_LimitStrength value true',
    `setoption name UCI_Elo value ${elo}`, 'debug on', 'position startpos', 'go', 'quit', ''].join('\n');
  const run = spawnSync(NATIVE_ORVANE, [], {input, encoding: 'utf8', timeout: 60_000});
  const match = /info string level (\d+):/.exec(run.stdout || '');
  if (!match) throw new Error(`no level from ${NATIVE_ORVANE}: ${run.stdout} ${run.stderr}`);
  return Number(match[1]);
}

// orvane-perft's answer: the legal moves after the moves, in the variant's
// castling notation, or an error text (an illegal move among them).
export function perftMoves(variant, fen, moves) {
  const run = spawnSync(PERFT, ['--variant', variant, '--divide', '--moves', moves.join(' '), '1', fen],
    {encoding: 'utf8', timeout: 60_000});
  if (run.status !== 0) return {error: (run.stderr || run.stdout || `exit ${run.status}`).trim()};
  const legal = run.stdout.split('\n').filter((line) => /^[a-j]\d[a-j]\d[a-z]?: \d+$/.test(line))
    .map((line) => line.split(':')[0]);
  return {legal};
}

// Registers a test file's hooks: before its tests, the site is served (or
// ORVANE_WEB_URL is used) and chromium launched; after them both are closed.
// The returned object's url and browser are set once its ready promise has
// settled; a hook of the file's own awaits ready first, since top-level
// hooks start as they are registered rather than one after the other.
export function servedSiteAndBrowser() {
  const shared = {url: '', browser: null};
  let site;
  let chromium;
  shared.ready = new Promise((resolve, reject) => {
    before(async () => {
      try {
        checkSite();
        site = SITE_URL ? {url: SITE_URL, close: async () => {}} : await startServer(SITE);
        chromium = await launchBrowser();
        shared.url = site.url;
        shared.browser = chromium.browser;
        resolve();
      } catch (error) {
        reject(error);
        throw error;
      }
    });
  });
  shared.ready.catch(() => {});  // reported by the hook itself
  after(async () => {
    if (chromium) await chromium.close();
    if (site) await site.close();
  });
  return shared;
}
