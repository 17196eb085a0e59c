// The page: a game against orvane or orvane-random in any of the five
// variants. The engine's Worker chooses its moves and answers the rules query
// (legal moves, check, mate, the FEN after each move), so the page holds no
// chess rules of its own.
import {Rules, UciEngine} from './engine.js';
import {
  VARIANTS, PIECE_NAMES, completeFen, dropTargets, fenFields, fenShapeError, gameOutcome, otherSideToMove, pgn,
  randomBackRank, san, setupFen,
} from './game.js';

// A short think: the engine answers well within it on ordinary positions.
const MOVE_TIME_MS = 500;
const PROMOTION_ORDER = 'qacrbn';

const $ = (id) => document.getElementById(id);

// Load times for the page benchmark, in ms since navigation start.
const timings = {uciok: null, firstBestmove: null};
window.orvaneTimings = timings;

let engine = null;        // {name, worker, uci: UciEngine, idName}
let rules = null;         // the rules query of the engine's Worker
let board = null;         // the chessgroundx Api
let game = null;
let generation = 0;       // bumped whenever the game changes under a pending answer
let orientation = 'white';

// The engine starts loading before the board's modules, so that fetching and
// compiling it overlaps with the rest of the page.
applyPresets();
setState('loading', 'Loading the engine…');
useEngine($('engine').value);
const {Chessground} = await import('chessgroundx');

function setState(state, status) {
  document.body.dataset.state = state;
  $('status').textContent = status;
}

function say(text, kind = 'error') {
  const message = $('message');
  message.textContent = text;
  message.className = kind === 'note' ? 'message note' : 'message';
}

function current() {
  return game.positions[game.positions.length - 1];
}

function sideToMove(position) {
  return fenFields(position.fen).side === 'w' ? 'white' : 'black';
}

function engineTitle() {
  return engine && engine.idName ? engine.idName : ($('engine').value === 'orvane' ? 'Orvane' : 'Orvane Random');
}

// The Worker of the chosen program, started once and kept while the choice
// stays the same; it answers the rules query too.
function useEngine(name) {
  if (engine && engine.name === name) return;
  if (engine) {
    engine.worker.terminate();
    engine.uci.fail(new Error('engine replaced'));
    rules.fail(new Error('engine replaced'));
  }
  const entry = {name, idName: '', worker: new Worker(`${name}.js`)};
  rules = new Rules(entry.worker);
  entry.uci = new UciEngine(entry.worker, (line) => {
    if (line.startsWith('id name ')) entry.idName = line.slice(8);
    if (line === 'uciok' && timings.uciok === null) timings.uciok = performance.now();
    if (line.startsWith('bestmove') && timings.firstBestmove === null) timings.firstBestmove = performance.now();
  });
  entry.uci.send('uci');
  engine = entry;
}

function makeBoard(files, fen) {
  if (board) board.destroy();
  const element = $('board');
  element.replaceChildren();
  $('board-frame').style.setProperty('--files', String(files));
  board = Chessground(element, {
    dimensions: {width: files, height: 8},
    fen,
    orientation,
    coordinates: true,
    autoCastle: true,
    highlight: {lastMove: true, check: true},
    animation: {enabled: true, duration: 150},
    movable: {free: false, color: undefined, showDests: true, rookCastle: true, events: {after: onBoardMove}},
    premovable: {enabled: false},
    draggable: {enabled: true, showGhost: true},
    drawable: {enabled: true},
  });
}

// Draws the current position and fills the move list, FEN, result and
// status; the board takes moves only when it is the player's turn.
function render() {
  const position = current();
  const turn = sideToMove(position);
  const yourTurn = !game.outcome && turn === game.human;
  const last = game.moves[game.moves.length - 1];
  hidePromotion();
  board.set({
    fen: position.fen,
    turnColor: turn,
    check: position.check ? turn : false,
    lastMove: last ? [last.slice(0, 2), last.slice(2, 4)] : undefined,
    movable: {color: yourTurn ? game.human : undefined, dests: yourTurn ? dropTargets(position, game.variant).dests : new Map()},
  });
  $('fen').textContent = position.fen;
  renderMoves();
  $('result').textContent = game.outcome ? `${game.outcome.result} (${game.outcome.reason})` : '';
  $('result').dataset.result = game.outcome ? game.outcome.result : '';
  $('take-back').disabled = game.moves.length === 0;
  $('resign').disabled = Boolean(game.outcome);
}

function renderMoves() {
  const list = $('moves');
  list.replaceChildren();
  const {side, fullMoves} = fenFields(game.startFen);
  let number = fullMoves || 1;
  let item = null;
  game.sans.forEach((text, index) => {
    const black = (side === 'b') !== (index % 2 === 1);
    if (!black || item === null) {
      item = document.createElement('li');
      item.value = number;
      if (black) item.append(Object.assign(document.createElement('span'), {textContent: '…'}));
      list.append(item);
    }
    item.append(Object.assign(document.createElement('span'), {textContent: text, title: game.moves[index]}));
    if (black) number += 1;
  });
  list.dataset.uci = game.moves.join(' ');
  list.scrollTop = list.scrollHeight;
}

// After each position: the end of the game, the player's turn, or the
// engine's think.
function advance() {
  game.outcome = gameOutcome(game.positions);
  render();
  if (game.outcome) {
    setState('over', `Game over: ${game.outcome.result} by ${game.outcome.reason}.`);
  } else if (sideToMove(current()) === game.human) {
    setState('human', current().check ? 'Your move: you are in check.' : 'Your move.');
  } else {
    think();
  }
}

async function think() {
  const token = generation;
  setState('thinking', `${engineTitle()} is thinking…`);
  let move;
  try {
    move = await engine.uci.think(game.variant, game.startFen, game.moves, MOVE_TIME_MS);
  } catch (error) {
    if (token === generation) setState('over', `The engine stopped: ${error.message}`);
    return;
  }
  if (token !== generation) return;
  if (!current().moves.includes(move)) {
    setState('over', `The engine answered '${move}', which is not a legal move here.`);
    return;
  }
  await play(move);
}

// Plays a move of either side: the rules query gives the position after it.
async function play(move) {
  const token = generation;
  const before = current();
  board.set({movable: {color: undefined, dests: new Map()}});
  setState('busy', document.body.dataset.state === 'thinking' ? $('status').textContent : 'Playing…');
  let reply;
  try {
    reply = await rules.query(game.variant, game.startFen, [...game.moves, move]);
  } catch (error) {
    if (token === generation) setState('over', `The engine stopped: ${error.message}`);
    return;
  }
  if (token !== generation) return;
  if (!reply.ok) {
    say(`The move ${move} was refused: ${reply.error}`);
    render();
    setState('human', 'Your move.');
    return;
  }
  game.sans.push(san(before, move, game.variant, reply));
  game.moves.push(move);
  game.positions.push(reply);
  advance();
}

function onBoardMove(orig, dest) {
  if (!game || game.outcome || document.body.dataset.state !== 'human') return;
  const choices = dropTargets(current(), game.variant).choices.get(orig + dest);
  if (!choices) {
    render();
  } else if (choices.length === 1) {
    play(choices[0]);
  } else {
    askPromotion(choices);
  }
}

// Offers every promotion the rules query allows for the move just dropped.
function askPromotion(choices) {
  const box = $('promotion');
  box.replaceChildren();
  const colour = game.human === 'white' ? 'w' : 'b';
  const sorted = [...choices].sort((a, b) => PROMOTION_ORDER.indexOf(a[4]) - PROMOTION_ORDER.indexOf(b[4]));
  for (const move of sorted) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.piece = move[4];
    button.title = PIECE_NAMES[move[4]];
    button.setAttribute('aria-label', `Promote to ${PIECE_NAMES[move[4]]}`);
    button.style.backgroundImage = `url(pieces/${colour}${move[4].toUpperCase()}.svg)`;
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      hidePromotion();
      play(move);
    });
    box.append(button);
  }
  box.hidden = false;
  setState('promotion', 'Choose the piece to promote to.');
}

function hidePromotion() {
  $('promotion').hidden = true;
}

function cancelPromotion() {
  if ($('promotion').hidden) return;
  render();
  setState('human', 'Your move.');
}

// Starts a game from the variant's start (a fresh random setup in the random
// variants) or from a FEN the rules query has already taken.
async function newGame(taken = null) {
  const variant = $('variant').value;
  const human = $('color').value;
  const token = ++generation;
  say('');
  useEngine($('engine').value);
  let reply = taken;
  if (!reply) {
    setState('busy', 'Setting up…');
    const files = VARIANTS[variant].files;
    const start = VARIANTS[variant].random ? setupFen(randomBackRank(files)) : 'startpos';
    try {
      reply = await rules.query(variant, start, []);
    } catch (error) {
      if (token === generation) setState('over', `The engine could not start: ${error.message}`);
      return;
    }
    if (token !== generation) return;
    if (!reply.ok) {
      setState('over', `The start position was refused: ${reply.error}`);
      return;
    }
  }
  game = {
    variant, human, startFen: reply.fen, standardStart: !taken && !VARIANTS[variant].random,
    moves: [], sans: [], positions: [reply], outcome: null, date: new Date(),
  };
  // White stays at the bottom until the player flips the board (automation
  // relies on it); a flipped board stays flipped for the next game.
  makeBoard(VARIANTS[variant].files, reply.fen);
  document.body.dataset.game = String(Number(document.body.dataset.game || 0) + 1);
  advance();
}

// A pasted FEN: its shape is checked here, the rest by the engine's own FEN
// reader; a refused one leaves the game as it was.
async function setFromFen() {
  const variant = $('variant').value;
  const text = $('fen-input').value.trim();
  const shape = fenShapeError(text, variant);
  if (shape) {
    say(`FEN not taken: ${shape}`);
    return;
  }
  const fen = completeFen(text);
  let reply;
  let other;
  try {
    reply = await rules.query(variant, fen, []);
    other = reply.ok ? await rules.query(variant, otherSideToMove(fen), []) : null;
  } catch (error) {
    say(`The engine stopped: ${error.message}`);
    return;
  }
  if (!reply.ok) {
    say(`FEN not taken: ${reply.error}`);
    return;
  }
  if (other.ok && other.check) {
    const side = fenFields(fen).side === 'w' ? 'Black' : 'White';
    say(`FEN not taken: ${side} is in check but not to move; no game reaches this position.`);
    return;
  }
  await newGame(reply);
  say('Position set up.', 'note');
}

// Takes back the player's last move (and the engine's answer to it).
function takeBack() {
  if (!game || game.moves.length === 0) return;
  generation++;
  do {
    game.moves.pop();
    game.sans.pop();
    game.positions.pop();
  } while (game.moves.length > 0 && sideToMove(current()) !== game.human);
  say('');
  advance();
}

function resign() {
  if (!game || game.outcome) return;
  generation++;
  game.outcome = {result: game.human === 'white' ? '0-1' : '1-0', reason: 'resignation'};
  render();
  setState('over', `Game over: ${game.outcome.result} by resignation.`);
}

function flip() {
  orientation = orientation === 'white' ? 'black' : 'white';
  board.toggleOrientation();
}

function pgnText() {
  const date = game.date;
  const pad = (n) => String(n).padStart(2, '0');
  const you = 'Player';
  return pgn({
    variant: game.variant,
    startFen: game.startFen,
    standardStart: game.standardStart,
    sans: game.sans,
    result: game.outcome ? game.outcome.result : '*',
    white: game.human === 'white' ? you : engineTitle(),
    black: game.human === 'black' ? you : engineTitle(),
    date: `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`,
  });
}

function downloadPgn() {
  if (!game) return;
  const url = URL.createObjectURL(new Blob([pgnText()], {type: 'application/x-chess-pgn'}));
  const link = Object.assign(document.createElement('a'), {href: url, download: `orvane-${game.variant}.pgn`});
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

async function copyFen() {
  if (!game) return;
  const fen = current().fen;
  try {
    await navigator.clipboard.writeText(fen);
    say('FEN copied.', 'note');
  } catch {
    // Without clipboard access the FEN goes to the field, selected, for a manual copy.
    const input = $('fen-input');
    input.value = fen;
    input.select();
    say('Press Ctrl+C to copy the selected FEN.', 'note');
  }
}

// Presets from the address (?variant=gothic&engine=orvane-random&color=black).
function applyPresets() {
  const params = new URLSearchParams(location.search);
  for (const id of ['variant', 'engine', 'color']) {
    const value = params.get(id);
    const select = $(id);
    if (value && [...select.options].some((o) => o.value === value)) select.value = value;
  }
}

// For automation: the game as PGN without a download, and its start FEN.
window.orvane = {pgn: () => (game ? pgnText() : ''), startFen: () => (game ? game.startFen : '')};

$('new-game').addEventListener('click', () => newGame());
$('set-fen').addEventListener('click', () => setFromFen());
$('fen-input').addEventListener('keydown', (event) => { if (event.key === 'Enter') setFromFen(); });
$('take-back').addEventListener('click', takeBack);
$('resign').addEventListener('click', resign);
$('flip').addEventListener('click', flip);
$('download-pgn').addEventListener('click', downloadPgn);
$('copy-fen').addEventListener('click', copyFen);
$('promotion').addEventListener('click', cancelPromotion);
document.addEventListener('keydown', (event) => { if (event.key === 'Escape') cancelPromotion(); });

newGame();
