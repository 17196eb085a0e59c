// The coach's questions (review, hint, threat) through the npm package's Node
// entry (createEngine on a worker thread) running the built WebAssembly
// engine: whole games of every variant (the PGN fixtures of tests/coach)
// reviewed exactly as the native orvane-review --moves reviews them, and
// hints, threats and refusals on small positions; and the PGN the native
// orvane-review writes read back by chessops (chess and Chess960), move for
// move the positions of the engine's rules.
//
// ORVANE_WEB_DIST names the built site with orvane.mjs and orvane.wasm
// (default web/dist), ORVANE_NATIVE_DIR the native Release build (default
// build/release).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {positionsOf, readWithChessops} from './support/pgn.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const DIST = resolve(process.env.ORVANE_WEB_DIST || join(root, 'web/dist'));
const NATIVE = resolve(process.env.ORVANE_NATIVE_DIR || join(root, 'build/release'));
const VARIANTS = ['chess', 'fischerandom', 'capablanca', 'caparandom', 'gothic'];

let folder;
let engine;

before(async () => {
  // The package's Node entry beside the built engine, as npm installs them.
  folder = mkdtempSync(join(tmpdir(), 'orvane-coach-'));
  for (const file of ['node.mjs', 'node-worker.mjs', 'engine.mjs']) copyFileSync(join(root, 'web/engine', file), join(folder, file));
  for (const file of ['orvane.mjs', 'orvane.wasm']) copyFileSync(join(DIST, file), join(folder, file));
  const {createEngine} = await import(join(folder, 'node.mjs'));
  engine = await createEngine('orvane');
});

after(() => {
  engine?.terminate();
  rmSync(folder, {recursive: true, force: true});
});

// The set-up and main-line SANs of a one-game PGN fixture.
function fixture(variant) {
  const text = readFileSync(join(root, 'tests/coach/games', `${variant}.pgn`), 'utf8');
  const fen = /\[FEN "([^"]+)"\]/.exec(text)?.[1] ?? 'startpos';
  const body = text.split('\n').filter((line) => !line.startsWith('[')).join(' ').replace(/\{[^}]*\}/g, ' ');
  const sans = body.split(/\s+/).filter((token) => token && !/^(\d+\.+|1-0|0-1|1\/2-1\/2|\*)$/.test(token));
  return {fen, sans};
}

// The game's moves in the engine's notation, each found by its SAN among the
// legal moves the engine's rules list.
async function movesOf(variant, fen, sans) {
  const moves = [];
  for (const san of sans) {
    const answer = await engine.legal({variant, fen, moves});
    const found = answer.legal.find((move) => move.san === san);
    assert.ok(found, `${variant}: ${san} is not among the legal moves after ${moves.join(' ')}`);
    moves.push(found.move);
  }
  return moves;
}

function nativeReview(variant, fen, moves) {
  const run = spawnSync(join(NATIVE, 'tools/orvane-review'), ['--moves'], {input: `${variant}\t${fen}\t${moves.join(' ')}\n`, encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

for (const variant of VARIANTS) {
  test(`review of a ${variant} game as native orvane-review`, async () => {
    const {fen, sans} = fixture(variant);
    const moves = await movesOf(variant, fen, sans);
    const {type, id, ...answer} = await engine.review({variant, fen, moves});
    assert.equal(type, 'review');
    assert.deepEqual(answer, nativeReview(variant, fen, moves));
    assert.equal(answer.plies.length, moves.length);
    const marked = answer.plies.filter((ply) => ['inaccuracy', 'mistake', 'blunder'].includes(ply.class));
    assert.ok(marked.length > 0, `${variant}: no move marked in a game between levels`);
    for (const ply of marked) {
      assert.ok(ply.reason.length > 10 && ply.better, `${variant} ply ${ply.ply}: ${JSON.stringify(ply)}`);
      // The reason's SAN is the SAN of its line.
      assert.ok(ply.line.some((move) => ply.reason.includes(move.san)), `${variant} ply ${ply.ply}: ${ply.reason}`);
    }
  });
}

test('review: the class, better move, reason and line of a blunder, and the counts', async () => {
  const answer = await engine.review({variant: 'chess', fen: 'startpos', moves: ['f2f3', 'e7e5', 'g2g4', 'd8h4']});
  assert.equal(answer.ok, true);
  const g4 = answer.plies[2];
  assert.deepEqual({class: g4.class, san: g4.san, reason: g4.reason, line: g4.line.map((move) => move.san)},
                   {class: 'blunder', san: 'g4', reason: 'allows mate in one: ...Qh4#', line: ['g4', 'Qh4#']});
  assert.ok(g4.better && g4.better.move !== 'g2g4');
  assert.equal(g4.score, -100000);
  assert.deepEqual(answer.counts, {white: {inaccuracies: 0, mistakes: 0, blunders: 1},
                                   black: {inaccuracies: 0, mistakes: 0, blunders: 0}});
});

test('hint: orvane\'s move and why; none once the game is over', async () => {
  const cases = [
    {query: {variant: 'chess', fen: '4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1'}, move: 'f3e5', reason: 'wins the free pawn on e5: Nxe5'},
    {query: {variant: 'capablanca', fen: 'a3k5/10/10/10/10/10/10/R3K5 w - - 0 1'}, move: 'a1a8', reason: 'wins the free archbishop on a8: Rxa8+'},
    {query: {variant: 'chess', fen: 'startpos', moves: ['f2f3', 'e7e5', 'g2g4', 'd8h4']}, move: null},
  ];
  for (const {query, move, reason} of cases) {
    const answer = await engine.hint(query);
    assert.equal(answer.ok, true, JSON.stringify(answer));
    assert.equal(answer.move, move, JSON.stringify(query));
    if (reason) assert.equal(answer.reason, reason);
  }
});

test('threat: what the other side would play were it its turn', async () => {
  const mate = await engine.threat({variant: 'chess', fen: 'startpos', moves: ['f2f3', 'd7d6', 'g2g4', 'e7e5']});
  assert.deepEqual({move: mate.threat.move, reason: mate.threat.reason}, {move: 'd8h4', reason: 'threatens mate in one: ...Qh4#'});
  const bare = await engine.threat({variant: 'gothic', fen: '4k5/10/10/10/10/10/10/4K5 w - - 0 1'});
  assert.equal(bare.threat, null, 'bare kings threaten nothing');
  const pawn = await engine.threat({variant: 'gothic', fen: '4k5/10/10/3c6/4P5/10/10/4K5 b - - 0 1'});
  assert.equal(pawn.threat.reason, 'threatens to win the free chancellor on d5: exd5');
  const inCheck = await engine.threat({variant: 'chess', fen: '4k3/8/8/8/8/8/4r3/4K3 w - - 0 1'});
  assert.equal(inCheck.threat, null);
});

test('refusals: a move that is not legal, a question without its variant', async () => {
  const illegal = await engine.review({variant: 'chess', fen: 'startpos', moves: ['e2e5']});
  assert.equal(illegal.ok, false);
  assert.match(illegal.error, /e2e5/);
  const bare = await engine.request({type: 'hint', fen: 'startpos', moves: []});
  assert.deepEqual({ok: bare.ok, error: bare.error}, {ok: false, error: 'a hint question needs the variant as a string'});
});

for (const variant of ['chess', 'fischerandom']) {
  test(`a reviewed ${variant} game reads back in chessops with every move`, async () => {
    const file = join(root, 'tests/coach/games', `${variant}.pgn`);
    const run = spawnSync(join(NATIVE, 'tools/orvane-review'), [file], {encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stdout, /\$[246]\b/);
    assert.match(run.stdout, /\{(inaccuracy|mistake|blunder): /);
    const {fen, sans} = fixture(variant);
    const moves = await movesOf(variant, fen, sans);
    const rules = await engine.legal({variant, fen, moves});
    assert.deepEqual(readWithChessops(run.stdout), positionsOf(rules.fens));
  });
}
