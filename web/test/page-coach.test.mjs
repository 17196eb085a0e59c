// The coach on the page: the hint and threat arrows with their sentences, and
// a review: the move list marked, each side's counts, the sentence of the move
// shown, the next mistake, another try judged by the engine, and the annotated
// PGN read back by chessops. Every judgement is the Worker's; these tests
// check that the page shows it. The game: 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6??,
// which allows Qxf7#.
import assert from 'node:assert/strict';
import {before, test} from 'node:test';

import {readWithChessops} from './support/pgn.mjs';
import {clickSquare, openPage, servedSiteAndBrowser, WAIT_MS} from './support/page.mjs';

const site = servedSiteAndBrowser();
let page;

const text = (id) => page.$eval(`#${id}`, (element) => element.textContent);
const waitText = (id, part) => page.waitForFunction(
  (i, p) => document.getElementById(i).textContent.includes(p), {timeout: WAIT_MS}, id, part);
const arrows = () => page.$$eval('cg-container svg.cg-shapes g', (shapes) => shapes.length);

before(async () => {
  await site.ready;
  page = await openPage(site.browser, site.url,
    {variant: 'chess', engine: 'orvane', color: 'white', moves: 'e2e4 e7e5 d1h5 b8c6 f1c4 g8f6'});
});

test('hint and threat: an arrow and the sentence', async () => {
  await page.click('#hint');
  await waitText('coach', 'Hint: Qxf7#');
  assert.match(await text('coach'), /mates in one/);
  assert.ok(await arrows() >= 1, 'the hint is drawn as an arrow');
  await page.click('#threat');
  await waitText('coach', 'Threat');
  assert.deepEqual(page.errors, []);
});

test('review: marks, counts, the next mistake and another try', async () => {
  await page.click('#review');
  await page.waitForSelector('#moves button[data-class="blunder"]', {timeout: WAIT_MS});
  const marked = await page.$$eval('#moves button[data-class]', (moves) => moves.map((m) => [m.dataset.ply, m.textContent]));
  assert.deepEqual(marked.filter(([, san]) => /[?]/.test(san)), [['6', 'Nf6??']]);
  assert.match(await text('coach-counts'), /White: 0 inaccuracies, 0 mistakes, 0 blunders · Black: .*1 blunder$/);
  // The live position is after the blunder: its sentence names the mate it allows.
  assert.match(await text('coach'), /^Nf6\?\? \(blunder\): allows mate in one: Qxf7#\. Better: /);

  await page.click('#moves button[data-ply="1"]');
  await page.click('#next-mistake');
  await page.waitForFunction(() => document.querySelector('#moves [aria-current]')?.dataset.ply === '5',
    {timeout: WAIT_MS});
  assert.match(await text('coach'), /^Next move Nf6\?\?/);

  // Another try from the position before the blunder: a move that still
  // allows the mate is judged a blunder again, g6 is not.
  await page.click('#try-again');
  await waitText('coach', 'find a better move than Nf6');
  await clickSquare(page, 'd7');
  await clickSquare(page, 'd6');
  await waitText('coach', 'd6??');
  assert.match(await text('coach'), /allows mate in one: Qxf7#\. Try again\./);
  await clickSquare(page, 'g7');
  await clickSquare(page, 'g6');
  await waitText('coach', 'better than Nf6');
  assert.equal((await page.$eval('#moves', (m) => m.dataset.uci)), 'e2e4 e7e5 d1h5 b8c6 f1c4 g8f6', 'a try plays no move');
  assert.deepEqual(page.errors, []);
});

test('the reviewed game\'s PGN carries the NAG, the reason and the counts, and chessops reads it', async () => {
  const pgn = await page.evaluate(() => window.orvane.pgn());
  const words = pgn.replace(/\s+/g, ' ');
  assert.match(words, /Nf6 \$4 \{allows mate in one: Qxf7#\. Better: \S+\.\}/);
  assert.match(words, /\{Orvane's review: White 0 inaccuracies, 0 mistakes, 0 blunders; Black 0 inaccuracies, 0 mistakes, 1 blunder\}/);
  assert.equal(readWithChessops(pgn).length, 6);
});
