// Page benchmark: from page load (navigation start) to the engine's first
// answer. The player takes black, so the engine moves at once; each load
// runs in a fresh browser context (empty cache, no service worker: the .wasm
// is fetched and compiled anew) and then, once the service worker has
// cached the site, once more (warm cache: a later visit). Prints the times
// of DOMContentLoaded, of 'uciok', of the first 'go' sent, of the first
// 'bestmove' and of the board's first drawing, median and max.
//
//   node web/bench/page-load.mjs [DIST] [LOADS]     (web/dist, 10 loads)
import {join, dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from '../test/support/browser.mjs';
import {startServer} from '../test/support/server.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const dist = process.argv[2] || join(web, 'dist');
const loads = Number(process.argv[3] || 10);
const variants = ['chess', 'gothic'];

async function measure(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.orvaneTimings && window.orvaneTimings.firstBestmove !== null &&
    window.orvaneTimings.boardDrawn !== null, {timeout: 120_000});
  return page.evaluate(() => ({
    ...window.orvaneTimings,
    ready: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
  }));
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return `${median.toFixed(0)} ms median, ${sorted[sorted.length - 1].toFixed(0)} ms max`;
};

const site = await startServer(dist);
const chromium = await launchBrowser();
try {
  for (const variant of variants) {
    const url = `${site.url}?variant=${variant}&engine=orvane&color=black`;
    const cold = [];
    const warm = [];
    for (let i = 0; i < loads; i++) {
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      cold.push(await measure(page, url));
      await page.evaluate(() => navigator.serviceWorker.ready);
      warm.push(await measure(page, url));
      await context.close();
    }
    console.log(`${variant}, ${loads} loads:`);
    for (const [cache, times] of [['cold', cold], ['warm', warm]]) {
      const line = (name, key) => `${name} ${stats(times.map((t) => t[key]))}`;
      console.log(`  ${cache} cache: ${line('DOMContentLoaded', 'ready')}; ${line('first go sent', 'firstGo')}`);
      console.log(`  ${cache} cache: ${line('uciok', 'uciok')}; ${line('first bestmove', 'firstBestmove')}`);
      console.log(`  ${cache} cache: ${line('board drawn', 'boardDrawn')}`);
    }
  }
} finally {
  await chromium.close();
  await site.close();
}
