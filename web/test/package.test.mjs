// The npm package (web/engine) as its users get it: packed with npm pack,
// installed from the tarball into a fresh project, then
// - in Node, games of 40 plies between orvane and orvane-random through
//   createEngine (worker threads, the .wasm read from the package);
// - in Chromium, a page bundled by esbuild from the installed package: a module
//   Worker answers go, a classic Worker too, and a wrong .wasm location is
//   reported as one; and the package's browser entry straight from its folder;
// - tsc (from npm) compiles a user's calls against index.d.ts.
// Every move is judged by the native orvane-perft.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, cpSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './support/browser.mjs';
import {perftMoves} from './support/page.mjs';
import {startServer} from './support/server.mjs';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const fixture = join(web, 'test/package-project');
const ESBUILD = join(web, 'node_modules/.bin/esbuild');
const TSC = join(web, 'node_modules/.bin/tsc');
const TIMEOUT_MS = 180_000;

let project;

function run(command, args, cwd) {
  const result = spawnSync(command, args, {cwd, encoding: 'utf8', timeout: TIMEOUT_MS});
  assert.equal(result.status, 0, `${command} ${args.join(' ')} failed:\n${result.stdout}\n${result.stderr}`);
  return result.stdout;
}

before(() => {
  project = mkdtempSync(join(tmpdir(), 'orvane-package-'));
  // prepack builds the WebAssembly files into the package folder first.
  const packed = run('npm', ['pack', '--pack-destination', project, '--silent'], join(web, 'engine')).trim().split('\n').pop();
  const tarball = join(project, packed);
  console.log(`# ${packed}: ${statSync(tarball).size} bytes`);
  writeFileSync(join(project, 'package.json'), JSON.stringify({name: 'orvane-user', private: true, type: 'module'}));
  run('npm', ['install', '--offline', '--no-audit', '--no-fund', tarball], project);
  for (const file of readdirSync(fixture)) copyFileSync(join(fixture, file), join(project, file));
});

after(() => rmSync(project, {recursive: true, force: true}));

const GAMES = [
  {variant: 'chess', fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'},
  {variant: 'fischerandom', fen: 'nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBQRN w GBgb - 0 1'},
  {variant: 'capablanca', fen: 'rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1'},
  {variant: 'caparandom', fen: 'rbnkcabqnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RBNKCABQNR w JAja - 0 1'},
  {variant: 'gothic', fen: 'rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1'},
];

// A game ends before 40 plies only at mate or stalemate, which orvane often
// reaches against orvane-random: chess is played until one game lasts 40 plies.
test('Node: orvane against orvane-random through createEngine, a game of up to 40 plies per variant', () => {
  for (const {variant, fen} of GAMES) {
    for (let game = 1; game <= (variant === 'chess' ? 20 : 1); ++game) {
      const {moves, ended} = JSON.parse(run('node', ['game.mjs', variant, fen, '40'], project));
      console.log(`# ${variant}: ${moves.join(' ')}${ended ? ' (no legal move left)' : ''}`);
      const replay = perftMoves(variant, fen, moves);
      assert.equal(replay.error, undefined, `${variant}: illegal move in ${moves.join(' ')}: ${replay.error}`);
      if (!ended) {
        assert.equal(moves.length, 40);
        break;
      }
      assert.equal(replay.legal.length, 0, `${variant}: bestmove 0000 with legal moves left`);
      assert.ok(variant !== 'chess' || game < 20, 'no chess game of 40 plies in 20');
    }
  }
});

test('Node: a wrong .wasm location is named in the error', () => {
  assert.match(run('node', ['wrong-wasm.mjs', 'package.json'], project),
    /package\.json is not a WebAssembly module \(it begins "\{"/);
  assert.match(run('node', ['wrong-wasm.mjs', 'nothing.wasm'], project), /reading nothing\.wasm failed \(ENOENT\)/);
});

test('TypeScript: index.d.ts types what a user calls', () => {
  run(TSC, ['--noEmit', '--strict', '--module', 'nodenext', '--moduleResolution', 'nodenext', '--target', 'es2022',
    '--lib', 'es2022,dom', 'uses.ts'], project);
});

test('Browser: a page bundled by esbuild plays', async () => {
  const dist = join(project, 'dist');
  run(ESBUILD, ['page.mjs', 'worker.mjs', '--bundle', '--format=esm', '--outdir=dist', '--loader:.wasm=file',
    '--log-level=warning'], project);
  copyFileSync(join(project, 'index.html'), join(dist, 'index.html'));
  // The classic Worker as a site copies it: the script and its .wasm side by side.
  for (const file of ['orvane-random.js', 'orvane-random.wasm']) {
    cpSync(join(project, 'node_modules/orvane', file), join(dist, file));
  }
  console.log(`# bundle: ${readdirSync(dist).sort().join(' ')}`);
  const server = await startServer(dist);
  const {browser, close} = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.state, {timeout: TIMEOUT_MS});
    const data = await page.evaluate(() => ({...document.body.dataset}));
    assert.equal(data.state, 'done', data.error);
    const moves = data.moves.split(' ');
    console.log(`# bundled page, gothic: ${data.moves}; classic Worker after e2e4: ${data.classic}`);
    assert.equal(moves.length, 12);
    const gothic = 'rnbqckabnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNBQCKABNR w KQkq - 0 1';
    assert.equal(perftMoves('gothic', gothic, moves).error, undefined, `illegal move in ${data.moves}`);
    assert.ok(perftMoves('chess', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ['e2e4'])
      .legal.includes(data.classic), data.classic);
    assert.match(data.wrongWasm, /index\.html is not a WebAssembly module \(it begins "<!doctype html>/);
  } finally {
    await close();
    await server.close();
  }
});

test('Browser: createEngine from the package folder, without a bundler', async () => {
  const server = await startServer(project);
  const {browser, close} = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(server.url + 'direct.html');
    await page.waitForFunction(() => document.body.dataset.state, {timeout: TIMEOUT_MS});
    const data = await page.evaluate(() => ({...document.body.dataset}));
    assert.equal(data.state, 'done', data.error);
    console.log(`# package folder, capablanca: orvane-random ${data.random}, orvane ${data.orvane}`);
    const start = 'rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1';
    const legal = perftMoves('capablanca', start, []).legal;
    for (const line of [data.random, data.orvane]) assert.ok(legal.includes(line.split(' ')[1]), line);
  } finally {
    await close();
    await server.close();
  }
});
