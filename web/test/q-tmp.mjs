import {launchBrowser} from './support/browser.mjs';
import {startServer} from './support/server.mjs';
const site = await startServer('dist');
const {browser, close} = await launchBrowser();
const page = await browser.newPage();
await page.goto(site.url);
const fens = process.argv.slice(2);
const out = await page.evaluate(async (fens) => {
  const w = new Worker('orvane.js');
  const res = [];
  for (const [i, f] of fens.entries()) {
    const [variant, fen] = f.split('|');
    res.push(await new Promise((r) => { w.onmessage = (e) => { if (typeof e.data === 'object') r(JSON.stringify(e.data)); }; w.postMessage({type: 'legal', id: i, variant, fen, moves: []}); }));
  }
  return res;
}, fens);
console.log(out.join('\n'));
await close(); await site.close();
