// Takes the README's picture of the page: a Gothic game in headless
// Chromium after a few moves played on the board, a piece selected so that
// its legal targets show. Writes doc/web-gothic.png (or the path given).
//
//   node web/bench/gothic-screenshot.mjs [DIST] [PNG]
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from '../test/support/browser.mjs';
import {clickMove, clickSquare, openPage, perftMoves, state, waitReady} from '../test/support/page.mjs';
import {startServer} from '../test/support/server.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const dist = process.argv[2] || join(web, 'dist');
const png = process.argv[3] || join(web, '..', 'doc', 'web-gothic.png');

// The player's moves, each played while it is legal; the engine's answers
// come between them.
const MOVES = ['e2e4', 'i1h3', 'd2d4', 'c1f4', 'd1d2'];

const site = await startServer(dist);
const chromium = await launchBrowser();
try {
  const page = await openPage(chromium.browser, site.url, {variant: 'gothic', engine: 'orvane', color: 'white'});
  await page.setViewport({width: 1100, height: 760});
  const startFen = await page.evaluate(() => window.orvane.startFen());
  for (const move of MOVES) {
    const {legal} = perftMoves('gothic', startFen, (await state(page)).moves);
    if (!legal || !legal.includes(move)) continue;
    await clickMove(page, move);
    await waitReady(page);
  }
  await clickSquare(page, 'g1');
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({path: png});
  console.log(`wrote ${png}`);
} finally {
  await chromium.close();
  await site.close();
}
