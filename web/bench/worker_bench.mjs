// Think time of the browser Worker against the native program: "go" to
// "bestmove" on every position of tests/data/bench_positions.txt, in headless
// Debian chromium and over pipes, each position ROUNDS times (median kept)
// after one round not counted.
// Prints the median and the maximum of both and their ratio, and the size of
// each .wasm raw and gzipped. A benchmark, not a test: it prints figures only.
//
//   node web/bench/worker_bench.mjs [ENGINE] [ROUNDS]      (orvane, 3)
//
// ORVANE_WEB_DIST and ORVANE_NATIVE_DIR as for the tests.
import {spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {DIST, NATIVE, launchBrowser, openDriver, startServer} from '../test/worker-harness.mjs';

const engine = process.argv[2] || 'orvane';
const rounds = Number(process.argv[3] || 3);
// "[crowded]" starts the crowded boards, which may reach the engine's 1 s cap: summed up apart.
const positions = [];
let crowded = false;
for (const line of readFileSync(new URL('../../tests/data/bench_positions.txt', import.meta.url), 'utf8').split('\n')) {
  if (line === '[crowded]') crowded = true;
  if (!line.includes(';') || line.startsWith('#')) continue;
  const [name, fen] = line.split(';');
  const tenFiles = fen.split('/')[0].replace(/\d+/g, (n) => '.'.repeat(Number(n))).length === 10;
  const variant = name.includes('gothic') ? 'gothic' : name.includes('960') ? 'fischerandom'
    : name.includes('caparandom') ? 'caparandom' : tenFiles ? 'capablanca' : 'chess';
  positions.push({name, fen, variant, crowded});
}
const setup = ({variant, fen}) => [`setoption name UCI_Variant value ${variant}`, `position fen ${fen}`];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from writing "go" to reading "bestmove", per position, over pipes.
async function nativeTimes() {
  const child = spawn(join(NATIVE, engine), [], {stdio: ['pipe', 'pipe', 'inherit']});
  let pending = null;
  let buffer = '';
  child.stdout.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, end);
      buffer = buffer.slice(end + 1);
      if (pending && line.startsWith(pending.prefix)) {
        const done = pending.done;
        pending = null;
        done();
      }
    }
  });
  const answer = (prefix, text) => new Promise((done) => {
    pending = {prefix, done};
    child.stdin.write(text);
  });
  const times = [];
  for (const position of positions) {
    await answer('readyok', setup(position).join('\n') + '\nisready\n');
    const start = process.hrtime.bigint();
    await answer('bestmove', 'go\n');
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  child.stdin.end('quit\n');
  return times;
}

// The same in the browser: one Worker, timed inside the page.
async function workerTimes(page) {
  return page.evaluate((script, list) => new Promise((done) => {
    const worker = new Worker(script);
    const times = [];
    let index = -1;
    let start = 0;
    const next = () => {
      if (++index === list.length) {
        worker.terminate();
        done(times);
        return;
      }
      list[index].forEach((line) => worker.postMessage(line));
      worker.postMessage('isready');
    };
    worker.onmessage = (event) => {
      if (event.data === 'readyok') {
        start = performance.now();
        worker.postMessage('go');
      } else if (typeof event.data === 'string' && event.data.startsWith('bestmove')) {
        times.push(performance.now() - start);
        next();
      }
    };
    next();
  }), `${engine}.js`, positions.map(setup));
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openDriver(browser.browser, server.url);
  const runs = {native: [], wasm: []};
  // One round first, not counted, for both: the browser compiles the module
  // with its baseline compiler and optimises it while it runs.
  await nativeTimes();
  await workerTimes(page);
  for (let round = 0; round < rounds; ++round) {
    runs.native.push(await nativeTimes());
    runs.wasm.push(await workerTimes(page));
  }
  const perPosition = (kind) => positions.map((_, i) => median(runs[kind].map((run) => run[i])));
  const native = perPosition('native');
  const wasm = perPosition('wasm');
  const fmt = (ms) => ms.toFixed(1).padStart(8);
  console.log(`${engine}: median of ${rounds} rounds per position; milliseconds from go to bestmove`);
  for (const group of [false, true]) {
    const index = positions.map((p, i) => (p.crowded === group ? i : -1)).filter((i) => i >= 0);
    if (!index.length) continue;
    const n = index.map((i) => native[i]);
    const w = index.map((i) => wasm[i]);
    const ratios = index.map((i) => wasm[i] / Math.max(native[i], 0.01));
    const worst = index[ratios.indexOf(Math.max(...ratios))];
    console.log(`${group ? 'crowded boards' : 'ordinary positions'} (${index.length}):   median      max`);
    console.log(`  native          ${fmt(median(n))} ${fmt(Math.max(...n))}`);
    console.log(`  wasm            ${fmt(median(w))} ${fmt(Math.max(...w))}`);
    console.log(`  wasm / native: of medians ${(median(w) / median(n)).toFixed(2)}, of maxima ` +
      `${(Math.max(...w) / Math.max(...n)).toFixed(2)}, per position median ${median(ratios).toFixed(2)} ` +
      `max ${Math.max(...ratios).toFixed(2)} (${positions[worst].name}: ${wasm[worst].toFixed(1)} / ${native[worst].toFixed(1)} ms)`);
  }
  for (const name of ['orvane', 'orvane-random']) {
    const bytes = readFileSync(join(DIST, `${name}.wasm`));
    console.log(`${name}.wasm: ${bytes.length} bytes raw, ${gzipSync(bytes, {level: 9}).length} gzipped (-9)`);
  }
} finally {
  await browser.close();
  await server.close();
}
