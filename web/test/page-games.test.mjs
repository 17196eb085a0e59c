// A game per variant through the page: the test clicks a legal move each
// turn (chosen from the native orvane-perft's list, so every legal move must
// be playable on the board, castling and promotion included) and the engine
// answers in its Worker. Afterwards the whole game is replayed by
// orvane-perft, which refuses any illegal move, the page's verdict on the
// end of the game is checked against the final position, and its PGN is read
// back by chess.js and chessops where they know the variant.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {positionsOf, readWithChessJs, readWithChessops} from './support/pgn.mjs';
import {clickMove, openPage, perftMoves, servedSiteAndBrowser, state, waitReady} from './support/page.mjs';

const MAX_PLIES = 80;

// Both engines, both colours; a seeded choice of the player's moves, so that
// a failing game can be replayed.
const GAMES = [
  {variant: 'chess', engine: 'orvane', color: 'white', seed: 1},
  {variant: 'fischerandom', engine: 'orvane-random', color: 'black', seed: 2},
  {variant: 'capablanca', engine: 'orvane', color: 'black', seed: 3},
  {variant: 'caparandom', engine: 'orvane', color: 'white', seed: 4},
  {variant: 'gothic', engine: 'orvane-random', color: 'white', seed: 5},
];

function seeded(seed) {
  let value = seed >>> 0;
  return (n) => {
    value = (value * 1664525 + 1013904223) >>> 0;
    return value % n;
  };
}

// A promotion, when there is one, every other time: the piece is then chosen
// in the page's promotion box.
function choose(legal, pick) {
  const special = legal.filter((m) => m.length > 4);
  if (special.length > 0 && pick(2) === 0) return special[pick(special.length)];
  return legal[pick(legal.length)];
}

const site = servedSiteAndBrowser();

for (const game of GAMES) {
  test(`a ${game.variant} game against ${game.engine}, player ${game.color}`, async (t) => {
    const page = await openPage(site.browser, site.url, {variant: game.variant, engine: game.engine, color: game.color});
    const startFen = await page.evaluate(() => window.orvane.startFen());
    const pick = seeded(game.seed);
    let now = await state(page);
    while (now.state === 'human' && now.moves.length < MAX_PLIES) {
      const {legal, error} = perftMoves(game.variant, startFen, now.moves);
      assert.equal(error, undefined, `the page's game is not legal: ${error}`);
      await clickMove(page, choose(legal, pick));
      await waitReady(page);
      now = await state(page);
    }

    // The whole game, the engine's moves included, replayed by the native tool.
    const replay = perftMoves(game.variant, startFen, now.moves);
    assert.equal(replay.error, undefined, `illegal move in ${now.moves.join(' ')}: ${replay.error}`);
    if (now.result === '') {
      assert.ok(replay.legal.length > 0, 'the game goes on, so there must be legal moves');
    } else if (/checkmate|stalemate/.test(now.result)) {
      assert.equal(replay.legal.length, 0, `${now.result} with legal moves left`);
    }
    assert.ok(now.moves.length >= Math.min(MAX_PLIES, 2) || now.result !== '', 'the game hardly started');

    t.diagnostic(`${now.moves.length} plies, result '${now.result}', start ${startFen}`);
    const pgn = await page.evaluate(() => window.orvane.pgn());
    const tags = {chess: null, fischerandom: 'Chess960', capablanca: 'Capablanca', caparandom: 'Caparandom', gothic: 'Gothic'};
    if (tags[game.variant]) assert.match(pgn, new RegExp(`\\[Variant "${tags[game.variant]}"\\]`));
    else assert.doesNotMatch(pgn, /\[Variant /);
    assert.equal(/\[FEN "/.test(pgn), ['fischerandom', 'caparandom'].includes(game.variant));
    // The record reads back in PGN readers from npm, move for move.
    const positions = positionsOf(await page.evaluate(() => window.orvane.fens()));
    if (game.variant === 'chess') assert.deepEqual(readWithChessJs(pgn), positions, pgn);
    if (['chess', 'fischerandom'].includes(game.variant)) assert.deepEqual(readWithChessops(pgn), positions, pgn);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
