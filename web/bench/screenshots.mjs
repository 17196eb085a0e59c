// Takes the README's pictures of the page: a Capablanca game on the clock
// (5+3) in headless Chromium, a few moves played on the board, on a desktop
// screen (a piece selected so that its legal targets show) and on a phone's
// (360x740, touch). Writes doc/web-capablanca-desktop.png and
// doc/web-capablanca-phone.png (or into the folder given).
//
//   node web/bench/screenshots.mjs [DIST] [FOLDER]
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from '../test/support/browser.mjs';
import {clickMove, clickSquare, perftMoves, state, waitReady} from '../test/support/page.mjs';
import {startServer} from '../test/support/server.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const dist = process.argv[2] || join(web, 'dist');
const folder = process.argv[3] || join(web, '..', 'doc');

// The player's moves, each played while it is legal; the engine's answers
// come between them.
const MOVES = ['e2e4', 'd2d4', 'b1c3', 'i1h3', 'c1e2'];

const SCREENS = [
  {name: 'desktop', viewport: {width: 1100, height: 820}, select: 'h1'},
  {name: 'phone', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2}, select: null},
];

const site = await startServer(dist);
const chromium = await launchBrowser();
try {
  for (const screen of SCREENS) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(screen.viewport);
    const params = new URLSearchParams({variant: 'capablanca', engine: 'orvane', color: 'white', 'time-control': '5+3'});
    await page.goto(`${site.url}?${params}`, {waitUntil: 'load'});
    await waitReady(page);
    const startFen = await page.evaluate(() => window.orvane.startFen());
    for (const move of MOVES) {
      const {legal} = perftMoves('capablanca', startFen, (await state(page)).moves);
      if (!legal || !legal.includes(move)) continue;
      await clickMove(page, move);
      await waitReady(page);
    }
    if (screen.select) await clickSquare(page, screen.select);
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
