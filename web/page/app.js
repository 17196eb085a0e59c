// The page: a game against orvane or orvane-random in any of the five
// variants, with levels, clocks, replay, an evaluation, premoves, arrows and
// sounds, the game kept across reloads and shareable with its settings by its
// address. The engine's Worker chooses
// its moves and answers the rules query (legal moves and their SAN, every
// position, the end of the game, whether a FEN may be set up), so the page
// holds no chess rules of its own.
import {UciEngine, clientOf} from './engine.js';
import {GameClock} from './clock.js';
import {Coach} from './coach.js';
import {confirmAction, showGameOver} from './dialogs.js';
import {
  VARIANTS, PIECE_NAMES, TIME_CONTROLS, dropTargets, formatClock, gameAddress, levelElo, moveNumbers, pgn,
  readAddress, readKept, readScore, sideOf,
} from './game.js';
import {play as playSound, setSound, soundOn} from './sound.js';

// Without a clock the engine gets a short think: it answers well within it.
const MOVE_TIME_MS = 500;
const PROMOTION_ORDER = 'qacrbn';
const STORAGE_KEY = 'orvane-game';
const LEVELS = 21;
const LOW_TIME_MS = 10_000;
const now = () => performance.now();

const $ = (id) => document.getElementById(id);

// Load times for the page benchmark, in ms since navigation start.
const timings = {uciok: null, firstGo: null, firstBestmove: null, boardDrawn: null};
window.orvaneTimings = timings;

let engine = null;        // {name, client (the orvane package's), uci: UciEngine, idName}
let board = null;         // the chessgroundx Api, once its module is there
let game = null;
let view = null;          // the ply shown while looking back; null: the live position
let generation = 0;       // bumped whenever the game changes under a pending answer
let orientation = 'white';
const levelFigures = {};  // the engine's Elo per level, by variant, from its rules answers
let lastScore = null;     // the engine's last score line of the current think
let boardReady = null;    // resolves once the board of the current game is drawn
let boardsAsked = 0;      // counts makeBoard calls: only the latest one draws
const coach = new Coach({
  client: () => (engine ? engine.client : null),
  game: () => game,
  shownPly: () => shownPly(),
  setView: (ply) => setView(ply),
  shapes: (shapes) => board && board.setAutoShapes(shapes),
  render: () => game && render(),
});

// The engine's Worker was started by the page's first script (or starts
// here), so that fetching and compiling it overlaps with the rest of the
// page; the first game waits for no board module. The level choices are
// filled before the address's presets are read, and again for the variant.
fillLevels();
applyPresets();
useEngine($('engine').value);
fillLevels();
setState('loading', 'Loading the engine…');
const boardModule = import('chessgroundx');

function setState(state, status) {
  document.body.dataset.state = state;
  $('status').textContent = status;
}

function say(text, kind = 'error') {
  const message = $('message');
  message.textContent = text;
  message.className = kind === 'note' ? 'message note' : 'message';
}

// What a screen reader hears: the engine's moves and the result.
function announce(text) {
  $('announce').textContent = text;
}

function engineTitle() {
  return engine && engine.idName ? engine.idName : ($('engine').value === 'orvane' ? 'Orvane' : 'Orvane Random');
}

const other = (side) => (side === 'white' ? 'black' : 'white');
const turn = () => sideOf(game.answer.fen);

// The Worker of the chosen program, started once and kept while the choice
// stays the same; it answers the rules query too.
function useEngine(name) {
  if (engine && engine.name === name) return;
  if (engine) {
    engine.uci.fail(new Error('engine replaced'));
    engine.client.terminate();
  }
  // The Worker the page's first script started, when it runs this program.
  const early = window.orvaneEarlyEngine;
  window.orvaneEarlyEngine = null;
  if (early && early.name !== name) early.worker.terminate();
  const worker = early && early.name === name ? early.worker : new Worker(`${name}.js`);
  const entry = {name, idName: '', client: clientOf(worker)};
  entry.uci = new UciEngine(entry.client, (line) => {
    if (line.startsWith('id name ')) entry.idName = line.slice(8);
    if (line === 'uciok' && timings.uciok === null) timings.uciok = now();
    if (line.startsWith('bestmove') && timings.firstBestmove === null) timings.firstBestmove = now();
    if (line.startsWith('info ') && / score /.test(line)) lastScore = line;
  });
  entry.uci.send('uci');
  engine = entry;
  $('level').disabled = name !== 'orvane';
}

// The rules query of the engine's Worker: an OrvaneLegalAnswer (legal moves
// with their SAN and castling, every position, the end of the game, who can
// mate) or an OrvaneLegalRefusal with the reason.
function rulesQuery(variant, fen, moves) {
  return engine.client.legal({variant, fen, moves}).then((reply) => {
    keepLevelFigures(variant, reply);
    return reply;
  });
}

// The level choices, each with the engine's Elo for it in the chosen variant
// (the figure UCI_Elo reads, one per level and variant), once the engine has
// told it; until then the level alone.
function fillLevels() {
  const select = $('level');
  const chosen = select.value || '20';
  const variant = $('variant').value;
  select.replaceChildren(...Array.from({length: LEVELS}, (_, level) => {
    const elo = levelElo(levelFigures, variant, level);
    return new Option(`Level ${level}${elo === null ? '' : ` · ${elo} Elo`}`, String(level));
  }));
  select.value = chosen;
  if (!levelFigures[variant]) askLevelFigures(variant);
}

// Keeps the level figures a rules answer carries.
function keepLevelFigures(variant, reply) {
  if (levelFigures[variant] || !reply || !reply.ok || !Array.isArray(reply.levelElos)) return;
  levelFigures[variant] = reply.levelElos;
  if ($('variant').value === variant) fillLevels();
}

function askLevelFigures(variant) {
  if (!engine || !VARIANTS[variant]) return;
  rulesQuery(variant, VARIANTS[variant].random ? 'random' : 'startpos', [])
    .then((reply) => keepLevelFigures(variant, reply), () => {});
}

// A new board for a game; boardReady resolves once it is drawn (the first
// time, once chessgroundx has loaded), and not before after settles.
function makeBoard(variant, fen, after = null) {
  if (board) board.destroy();
  board = null;
  const drawing = ++boardsAsked;
  const {files, random} = VARIANTS[variant];
  boardReady = Promise.all([boardModule, after]).then(([{Chessground, premove}]) => {
    // A newer game's board may have been asked for meanwhile.
    if (drawing !== boardsAsked) return;
    if (board) board.destroy();
    const element = $('board');
    element.replaceChildren();
    $('board-frame').style.setProperty('--files', String(files));
    document.documentElement.style.setProperty('--files', String(files));
    board = Chessground(element, {
      dimensions: {width: files, height: 8},
      fen,
      orientation,
      coordinates: true,
      autoCastle: true,
      highlight: {lastMove: true, check: true},
      animation: {enabled: true, duration: 150},
      movable: {free: false, color: undefined, showDests: true, rookCastle: true, events: {after: onBoardMove}},
      // A premove is only a wish: it is played through the rules query like
      // any move once the player is to move, and dropped when it is not legal.
      premovable: {enabled: true, showDests: true, castle: true,
        premoveFunc: premove(files === 10 ? 'capablanca' : 'chess', random, {width: files, height: 8})},
      draggable: {enabled: true, showGhost: true},
      // Arrows and circles, drawn with the right button (with Shift, Ctrl or Alt for other colours).
      drawable: {enabled: true, visible: true, eraseOnClick: true},
    });
    if (timings.boardDrawn === null) timings.boardDrawn = now();
  });
}

// --- Showing the game -------------------------------------------------------

function outcome() {
  return game.outcome || game.answer.outcome;
}

// The ply on the board: the one looked back at, or the live one.
function shownPly() {
  return view === null ? game.moves.length : view;
}

// Draws the shown position and fills the move list, FEN, result, clocks and
// evaluation; the board takes moves only on the player's turn in the live
// position.
function render() {
  const ply = shownPly();
  const live = view === null;
  document.body.dataset.view = live ? 'live' : 'replay';
  const yourTurn = live && !outcome() && turn() === game.human && document.body.dataset.state === 'human';
  // While the engine thinks the player's pieces may be premoved.
  const engineTurn = live && !outcome() && turn() !== game.human && document.body.dataset.state === 'thinking';
  const fen = game.answer.fens[ply];
  const last = game.moves[ply - 1];
  const trying = coach.tryTargets();
  if (board) {
    hidePromotion();
    board.set({
      fen,
      turnColor: sideOf(fen),
      check: live && game.answer.check ? turn() : false,
      lastMove: last ? [last.slice(0, 2), last.slice(2, 4)] : undefined,
      movable: trying ? {color: sideOf(fen), dests: trying.dests}
        : {color: yourTurn || engineTurn ? game.human : undefined,
          dests: yourTurn ? dropTargets(game.answer.legal).dests : new Map()},
    });
    if (yourTurn) board.playPremove();
    else if (!live || outcome()) board.cancelPremove();
  }
  $('fen').textContent = fen;
  renderMoves(ply);
  renderMaterial(fen);
  const end = outcome();
  $('result').textContent = end ? `${end.result} (${end.reason})` : '';
  $('result').dataset.result = end ? end.result : '';
  $('take-back').disabled = game.moves.length === 0;
  $('resign').disabled = Boolean(end);
  $('back').disabled = ply === 0;
  $('forward').disabled = live;
  $('live').disabled = live;
  renderClocks();
  renderEval();
  renderCoach();
}

function renderCoach() {
  $('coach').textContent = coach.sentence();
  $('coach-counts').textContent = coach.countsText();
  const busy = document.body.dataset.state === 'loading';
  for (const id of ['hint', 'threat', 'review']) $(id).disabled = busy;
  $('next-mistake').disabled = !coach.review;
  $('try-again').disabled = !coach.mistakeAhead();
}

function renderMoves(shown) {
  const list = $('moves');
  list.replaceChildren();
  let item = null;
  moveNumbers(game.answer.fens[0], game.moves.length).forEach(({number, black}, index) => {
    if (!black || item === null) {
      item = document.createElement('li');
      item.value = number;
      if (black) item.append(Object.assign(document.createElement('span'), {textContent: '…', className: 'gap'}));
      list.append(item);
    }
    const button = Object.assign(document.createElement('button'), {
      type: 'button', className: 'move', textContent: game.answer.sans[index] + coach.mark(index + 1),
      title: game.moves[index],
    });
    button.dataset.uci = game.moves[index];
    button.dataset.ply = String(index + 1);
    if (coach.classOf(index + 1)) button.dataset.class = coach.classOf(index + 1);
    if (index + 1 === shown) button.setAttribute('aria-current', 'step');
    item.append(button);
  });
  list.dataset.uci = game.moves.join(' ');
  const current = list.querySelector('[aria-current]');
  if (view === null) list.scrollTop = list.scrollHeight;
  else if (current) current.scrollIntoView({block: 'nearest'});
}

function renderClocks() {
  for (const side of ['white', 'black']) {
    const face = $(`clock-${side}`);
    const ms = game.clock ? game.clock.read(side) : null;
    face.textContent = ms === null ? '–' : formatClock(ms);
    face.dataset.ms = ms === null ? '' : String(Math.max(0, Math.round(ms)));
    face.classList.toggle('running', Boolean(game.clock && game.clock.running === side));
    face.classList.toggle('low', ms !== null && ms < LOW_TIME_MS);
  }
}

// The engine as its clock names it: the program and, for orvane, its level.
function opponentName(settings) {
  return settings.engineName === 'orvane' ? `Orvane, level ${settings.level}` : 'Orvane Random';
}

// Each clock is named for its player, and the player's own sits at the
// bottom with the player's side of the board.
function renderNames() {
  for (const side of ['white', 'black']) {
    const name = side === game.human ? 'You' : opponentName(game);
    $(`name-${side}`).textContent = name;
    $(`clock-${side}`).setAttribute('aria-label', `${name}: ${side === 'white' ? 'White' : 'Black'}'s clock`);
  }
  const [bottom, top] = [$(`clock-${orientation}-box`), $(`clock-${other(orientation)}-box`)];
  $('clock-bottom-slot').replaceChildren(bottom);
  $('clock-top-slot').replaceChildren(top);
}

// The pieces one side has beyond the other's, kind by kind, beside its
// clock: a count of the letters of the shown position, no values.
function renderMaterial(fen) {
  const count = {};
  for (const letter of fen.split(' ')[0].replace(/[^a-zA-Z]/g, '')) count[letter] = (count[letter] || 0) + 1;
  for (const side of ['white', 'black']) {
    const box = $(`material-${side}`);
    box.replaceChildren();
    for (const kind of 'qcarbnp') {
      const own = count[side === 'white' ? kind.toUpperCase() : kind] || 0;
      const theirs = count[side === 'white' ? kind : kind.toUpperCase()] || 0;
      for (let i = own; i > theirs; i--) {
        const icon = document.createElement('span');
        icon.className = 'material-piece';
        icon.style.backgroundImage = `url(pieces/${side === 'white' ? 'w' : 'b'}${kind.toUpperCase()}.svg)`;
        icon.title = PIECE_NAMES[kind];
        icon.dataset.piece = kind;
        box.append(icon);
      }
    }
  }
}

// The engine's last score while the game runs; once it has ended, its result.
function renderEval() {
  const shown = $('show-eval').checked;
  document.body.classList.toggle('no-eval', !shown);
  const end = outcome();
  if (end) {
    const share = {'1-0': 1, '0-1': 0}[end.result] ?? 0.5;
    $('eval').textContent = end.result === '1/2-1/2' ? '½-½' : end.result;
    $('eval-fill').style.width = `${share * 100}%`;
    return;
  }
  const score = shown && game.score ? game.score : null;
  $('eval').textContent = score ? score.text : '–';
  $('eval-fill').style.width = `${Math.round((score ? score.share : 0.5) * 100)}%`;
}

// A tick redraws the running clock, warns once of the player's low time and
// lets a flag fall.
setInterval(() => {
  if (!game || !game.clock || !game.clock.running) return;
  const side = game.clock.running;
  const left = game.clock.read(side);
  if (left <= 0) return flag(side);
  if (side === game.human && left < LOW_TIME_MS && !game.warned) {
    game.warned = true;
    playSound('low');
  }
  renderClocks();
}, 100);

// --- Playing ----------------------------------------------------------------

// After each position: the end of the game, the player's turn, or the
// engine's think.
function advance() {
  const end = outcome();
  if (end) {
    if (game.clock) game.clock.stop();
    setState('over', `Game over: ${end.result} by ${end.reason}.`);
    announce(`Game over: ${end.result}, ${end.reason}.`);
    if (!game.overShown) {
      game.overShown = true;
      showGameOver(end, game.human, opponentName(game));
      playSound('end');
    }
  } else if (game.clock && game.clock.running !== turn()) {
    game.clock.start(turn());
  }
  save();
  if (!end && turn() === game.human) {
    // The player's turn begins once there is a board to move on.
    if (!board) {
      const token = generation;
      setState('busy', 'Drawing the board…');
      boardReady.then(() => { if (token === generation) advance(); });
      return;
    }
    setState('human', game.answer.check ? 'Your move: you are in check.' : 'Your move.');
  }
  // The engine is asked first: the board then shows its think (premoves allowed).
  if (!end && turn() !== game.human) think();
  render();
}

// The go line's limits from the game's clock (null: no clock).
function goLimits(clock) {
  if (!clock) return `movetime ${MOVE_TIME_MS}`;
  const ms = (side) => Math.max(1, Math.round(clock.read(side)));
  const increment = clock.increment;
  return `wtime ${ms('white')} btime ${ms('black')} winc ${increment} binc ${increment}`;
}

// The options sent before each think of a game with these settings.
function engineOptions(settings) {
  const options = {UCI_Variant: settings.variant, Info: $('show-eval').checked};
  if (settings.engineName === 'orvane') options['Skill Level'] = settings.level;
  return options;
}

// The engine's first move from the variant's own start, asked for right
// behind the rules query of that start: the Worker answers both in turn, so
// the engine's first answer does not wait for the page to take the rules
// answer (the page may be busy loading). Resolves to the bestmove.
function thinkFromStart(settings) {
  const control = TIME_CONTROLS[settings.timeControl];
  lastScore = null;
  return askMove(engineOptions(settings), 'startpos', [], goLimits(control ? new GameClock(control, now) : null));
}

function askMove(options, startFen, moves, limits) {
  if (timings.firstGo === null) timings.firstGo = now();
  return engine.uci.think(options, startFen, moves, limits);
}

async function think() {
  const token = generation;
  setState('thinking', `${engineTitle()} is thinking…`);
  const whiteMoves = turn() === 'white';
  // A first move already asked for with the game's set-up.
  const asked = game.firstThink;
  game.firstThink = null;
  if (!asked) lastScore = null;
  let move;
  try {
    move = await (asked || askMove(engineOptions(game), game.startFen, game.moves, goLimits(game.clock)));
  } catch (error) {
    if (token === generation) setState('over', `The engine stopped: ${error.message}`);
    return;
  }
  if (token !== generation) return;
  if (!game.answer.moves.includes(move)) {
    setState('over', `The engine answered '${move}', which is not a legal move here.`);
    return;
  }
  const score = lastScore && readScore(lastScore, whiteMoves);
  if (score) game.score = score;
  await play(move, true, now());
}

// Plays a move of either side made at the moment at: the rules query gives
// the game after it. On the clock, the flag is judged at that moment: a move
// after it is refused and the flag decides the game. The mover's clock stops
// at the move, so no tick lets its flag fall while the rules are asked.
async function play(move, byEngine = false, at = now()) {
  const token = generation;
  const mover = turn();
  if (game.clock && game.clock.running === mover) {
    if (!game.clock.inTime(mover, at)) {
      flag(mover);
      return;
    }
    game.clock.stop(at);
  }
  if (board) board.set({movable: {color: undefined, dests: new Map()}});
  setState('busy', byEngine ? $('status').textContent : 'Playing…');
  let reply;
  try {
    reply = await rulesQuery(game.variant, game.startFen, [...game.moves, move]);
  } catch (error) {
    if (token === generation) setState('over', `The engine stopped: ${error.message}`);
    return;
  }
  if (token !== generation) return;
  if (!reply.ok) {
    say(`The move ${move} was refused: ${reply.error}`);
    if (game.clock) game.clock.start(mover);
    setState('human', 'Your move.');
    render();
    return;
  }
  if (game.clock) game.clock.moved(mover);
  game.moves.push(move);
  game.answer = reply;
  const san = reply.sans[reply.sans.length - 1];
  if (byEngine) announce(`${engineTitle()} plays ${san}.`);
  if (!reply.outcome) playSound(reply.check ? 'check' : san.includes('x') ? 'capture' : 'move');
  advance();
}

// A fallen flag loses, or draws when the other side has nothing left to mate with.
function flag(side) {
  if (!game || outcome()) return;
  generation++;
  if (engine) engine.uci.stop();
  game.clock.stop();
  game.clock.remaining[side] = 0;
  const winner = other(side);
  game.outcome = game.answer.canMate[winner]
    ? {result: winner === 'white' ? '1-0' : '0-1', reason: 'time'}
    : {result: '1/2-1/2', reason: `time, ${winner === 'white' ? 'White' : 'Black'} cannot mate`};
  advance();
}

function onBoardMove(orig, dest) {
  if (game && coach.tryTargets()) return void coach.judgeTry(orig, dest);
  if (!game || outcome() || view !== null || document.body.dataset.state !== 'human') return;
  const choices = dropTargets(game.answer.legal).choices.get(orig + dest);
  if (!choices) {
    render();
  } else if (choices.length === 1) {
    play(choices[0], false, now());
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
      play(move, false, now());
    });
    box.append(button);
  }
  box.hidden = false;
  box.querySelector('button').focus();
  setState('promotion', 'Choose the piece to promote to.');
}

function hidePromotion() {
  $('promotion').hidden = true;
}

function cancelPromotion() {
  if ($('promotion').hidden) return;
  setState('human', 'Your move.');
  render();
}

// --- Starting, keeping and sharing games ------------------------------------

function choices() {
  return {
    variant: $('variant').value, human: $('color').value, engineName: $('engine').value,
    level: Number($('level').value), timeControl: $('time-control').value,
  };
}

// Sets up a game from the rules answer for its start and moves. saved: the
// stored clocks and an outcome the rules cannot know (flag, resignation);
// firstThink: the engine's first move, when it was asked for already.
function begin(settings, answer, moves, standardStart, saved = {}, firstThink = null) {
  generation++;
  view = null;
  const control = TIME_CONTROLS[settings.timeControl];
  game = {
    ...settings, startFen: answer.fens[0], standardStart, moves: [...moves], answer,
    outcome: saved.outcome || null, date: saved.date ? new Date(saved.date) : new Date(), score: null,
    clock: control ? new GameClock(control, now, saved.clock) : null, firstThink,
  };
  // Each game starts with the player's side at the bottom (Flip turns it).
  orientation = settings.human;
  coach.reset();
  renderNames();
  showGameOver(null);
  foldSetup(true);
  // The engine's first answer goes before the first drawing of the board:
  // taking it then costs the main thread no wait behind the layout and paint.
  makeBoard(settings.variant, answer.fen, firstThink && firstThink.catch(() => {}));
  boardReady.then(() => { if (game.answer === answer) render(); });
  document.body.dataset.game = String(Number(document.body.dataset.game || 0) + 1);
  advance();
}

// A game from the variant's start (a fresh random setup in the random
// variants) or from a FEN the rules query has already taken.
async function newGame(taken = null) {
  const settings = choices();
  const token = ++generation;
  say('');
  useEngine(settings.engineName);
  let reply = taken;
  let firstThink = null;
  if (!reply) {
    setState('busy', 'Setting up…');
    const random = VARIANTS[settings.variant].random;
    const query = ask(settings.variant, random ? 'random' : 'startpos', [], token);
    // White moves first from every start position.
    if (!random && settings.human === 'black') {
      firstThink = thinkFromStart(settings);
      // Dropped with a stale set-up, whose game never starts.
      firstThink.catch(() => {});
    }
    reply = await query;
    if (!reply) return;
  }
  begin(settings, reply, [], !taken && !VARIANTS[settings.variant].random, {}, firstThink);
}

// The rules answer, or null (with the reason on the page) when it is refused
// or a newer action made it stale.
async function ask(variant, fen, moves, token) {
  let reply;
  try {
    reply = await rulesQuery(variant, fen, moves);
  } catch (error) {
    if (token === generation) setState('over', `The engine could not start: ${error.message}`);
    return null;
  }
  if (token !== generation) return null;
  if (!reply.ok) {
    say(reply.error);
    return null;
  }
  return reply;
}

// A game carried by the address or kept in local storage: the rules query
// replays it; one it refuses is reported and a new game starts.
async function resume(record, settings, saved = {}) {
  const token = ++generation;
  useEngine(settings.engineName);
  setState('busy', 'Setting up…');
  const reply = await ask(record.variant, record.fen, record.moves, token);
  if (!reply) {
    if (token === generation) {
      const refused = $('message').textContent;
      await newGame();
      say(`The game could not be opened: ${refused}`);
    }
    return;
  }
  begin(settings, reply, record.moves, record.fen === 'startpos', saved);
}

function save() {
  const record = {
    variant: game.variant, human: game.human, engineName: game.engineName, level: game.level,
    timeControl: game.timeControl, fen: game.standardStart ? 'startpos' : game.startFen, moves: game.moves,
    outcome: game.outcome, clock: game.clock ? game.clock.toJSON() : null, date: game.date.getTime(),
  };
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(record));
  } catch {
    // Private windows may refuse storage; the game simply is not kept.
  }
}

// The kept game (see readKept), or null when storage is refused.
function stored() {
  try {
    return readKept(localStorage.getItem(STORAGE_KEY));
  } catch {
    return null;
  }
}

// Sets the controls to a game's settings, so that the next game keeps them.
function showSettings(settings) {
  for (const [id, value] of [['variant', settings.variant], ['color', settings.human], ['engine', settings.engineName],
    ['level', String(settings.level)], ['time-control', settings.timeControl]]) {
    const select = $(id);
    if ([...select.options].some((o) => o.value === value)) select.value = value;
  }
  fillLevels();
}

// A pasted FEN: the engine's set-up check says whether it may be set up and
// why not; a refused one leaves the game as it was.
async function setFromFen() {
  const variant = $('variant').value;
  const text = $('fen-input').value;
  let reply;
  try {
    reply = await rulesQuery(variant, text, []);
  } catch (error) {
    say(`The engine stopped: ${error.message}`);
    return;
  }
  if (!reply.ok) {
    say(reply.error);
    return;
  }
  await newGame(reply);
  say('Position set up.', 'note');
}

// Takes back the player's last move (and the engine's answer to it).
async function takeBack() {
  if (!game || game.moves.length === 0) return;
  const token = ++generation;
  const moves = [...game.moves];
  do moves.pop(); while (moves.length > 0 && sideOf(game.answer.fens[moves.length]) !== game.human);
  const reply = await ask(game.variant, game.standardStart ? 'startpos' : game.startFen, moves, token);
  if (!reply) return;
  game.moves = moves;
  game.answer = reply;
  game.outcome = null;
  game.overShown = false;
  showGameOver(null);
  view = null;
  say('');
  advance();
}

// A game with moves and no result yet: ending it takes the player's yes.
function inProgress() {
  return Boolean(game && !outcome() && game.moves.length > 0);
}

async function askNewGame() {
  if (inProgress() && !(await confirmAction('End this game and start a new one?', 'New game'))) return;
  newGame();
}

async function resign() {
  const current = game;
  if (!current || outcome()) return;
  if (!(await confirmAction('Resign this game?', 'Resign')) || game !== current || outcome()) return;
  generation++;
  game.outcome = {result: game.human === 'white' ? '0-1' : '1-0', reason: 'resignation'};
  advance();
}

// The same settings and start again, the colours swapped.
async function rematch() {
  if (!game) return;
  const settings = {variant: game.variant, human: other(game.human), engineName: game.engineName, level: game.level,
    timeControl: game.timeControl};
  const start = game.standardStart ? 'startpos' : game.startFen;
  const standard = game.standardStart;
  showSettings(settings);
  const token = ++generation;
  say('');
  useEngine(settings.engineName);
  setState('busy', 'Setting up…');
  const reply = await ask(settings.variant, start, [], token);
  if (reply) begin(settings, reply, [], standard);
}

function flip() {
  orientation = other(orientation);
  if (board) board.set({orientation});
  if (game) renderNames();
}

// On a phone the set-up form folds away while a game runs; one button opens it.
function foldSetup(folded) {
  document.body.dataset.setup = folded ? 'folded' : 'open';
  $('setup-toggle').setAttribute('aria-expanded', String(!folded));
  $('setup-toggle').textContent = folded ? 'New game…' : 'Hide set-up';
}

// --- Looking back -------------------------------------------------------------

function setView(ply) {
  if (!game) return;
  view = ply >= game.moves.length ? null : Math.max(0, ply);
  // A try belongs to its position; hint and threat arrows to the live one.
  if (coach.trying && shownPly() !== coach.trying.entry.ply - 1) coach.trying = null;
  if (board) board.setAutoShapes([]);
  render();
}

function step(delta) {
  setView(shownPly() + delta);
}

// --- Records and links ----------------------------------------------------------

function pgnText() {
  const date = game.date;
  const pad = (n) => String(n).padStart(2, '0');
  const you = 'Player';
  const end = outcome();
  return pgn({
    variant: game.variant,
    startXfen: game.answer.startXfen,
    standardStart: game.standardStart,
    sans: game.answer.sans,
    result: end ? end.result : '*',
    termination: end && end.reason.startsWith('time') ? 'time forfeit' : '',
    white: game.human === 'white' ? you : engineTitle(),
    black: game.human === 'black' ? you : engineTitle(),
    date: `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`,
    annotations: coach.annotations(),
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

function link() {
  return gameAddress(location.origin + location.pathname, game);
}

// Puts text on the clipboard; without access it goes to the FEN field,
// selected, for a manual copy.
async function copy(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    say(`${what} copied.`, 'note');
  } catch {
    const input = $('fen-input');
    input.value = text;
    input.select();
    say(`Press Ctrl+C to copy the selected ${what.toLowerCase()}.`, 'note');
  }
}

// Presets from the address (?variant=gothic&engine=orvane-random&color=black&level=5&time-control=3%2B2).
function applyPresets() {
  const params = new URLSearchParams(location.search);
  for (const id of ['variant', 'engine', 'color', 'level', 'time-control']) {
    const value = params.get(id);
    const select = $(id);
    if (value && [...select.options].some((o) => o.value === value)) select.value = value;
  }
}

// For automation: the game as PGN without a download, its start FEN, every
// position and its address.
window.orvane = {
  pgn: () => (game ? pgnText() : ''), startFen: () => (game ? game.startFen : ''), link: () => (game ? link() : ''),
  fens: () => (game ? [...game.answer.fens] : []),
};

$('new-game').addEventListener('click', askNewGame);
$('game-over-new').addEventListener('click', () => newGame());
$('rematch').addEventListener('click', rematch);
$('game-over-close').addEventListener('click', () => showGameOver(null));
$('setup-toggle').addEventListener('click', () => foldSetup(document.body.dataset.setup === 'open'));
$('sound').checked = soundOn();
$('sound').addEventListener('change', () => setSound($('sound').checked));
$('set-fen').addEventListener('click', () => setFromFen());
$('fen-input').addEventListener('keydown', (event) => { if (event.key === 'Enter') setFromFen(); });
$('take-back').addEventListener('click', takeBack);
$('hint').addEventListener('click', () => game && coach.hint());
$('threat').addEventListener('click', () => game && coach.threat());
$('review').addEventListener('click', () => game && coach.runReview());
$('next-mistake').addEventListener('click', () => game && coach.nextMistake());
$('try-again').addEventListener('click', () => game && coach.tryAgain());
$('resign').addEventListener('click', resign);
$('flip').addEventListener('click', flip);
$('download-pgn').addEventListener('click', downloadPgn);
$('copy-fen').addEventListener('click', () => game && copy(game.answer.fens[shownPly()], 'FEN'));
$('copy-link').addEventListener('click', () => game && copy(link(), 'Link'));
$('promotion').addEventListener('click', cancelPromotion);
$('back').addEventListener('click', () => step(-1));
$('forward').addEventListener('click', () => step(1));
$('live').addEventListener('click', () => setView(Infinity));
$('moves').addEventListener('click', (event) => {
  const button = event.target.closest('button.move');
  if (button) setView(Number(button.dataset.ply));
});
$('variant').addEventListener('change', fillLevels);
$('engine').addEventListener('change', () => { $('level').disabled = $('engine').value !== 'orvane'; });
$('show-eval').addEventListener('change', () => game && renderEval());
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    cancelPromotion();
    if (!$('confirm').open) showGameOver(null);
  }
  if (!game || $('confirm').open || /^(INPUT|SELECT|TEXTAREA)$/.test(event.target.tagName) || event.altKey ||
    event.ctrlKey || event.metaKey) return;
  const keys = {ArrowLeft: () => step(-1), ArrowRight: () => step(1), Home: () => setView(0), End: () => setView(Infinity)};
  if (keys[event.key]) {
    event.preventDefault();
    keys[event.key]();
  }
});

// The first game: one the address carries, else the one kept from the last
// visit, else a new one.
const carried = readAddress(location.search);
const kept = stored();
const presets = ['variant', 'engine', 'color', 'level', 'time-control'].some((id) => new URLSearchParams(location.search).has(id));
// The address has done its work: a reload goes on with the kept game.
if (location.search) history.replaceState(null, '', location.pathname);
if (carried) {
  const settings = {...choices(), variant: VARIANTS[carried.variant] ? carried.variant : 'chess'};
  showSettings(settings);
  resume({...carried, variant: settings.variant}, settings);
} else if (kept && kept.error && !presets) {
  newGame();
  say(`The kept game could not be opened (${kept.error}); a new game has started.`);
} else if (kept && !presets) {
  const settings = {variant: kept.variant, human: kept.human, engineName: kept.engineName, level: kept.level,
    timeControl: kept.timeControl};
  showSettings(settings);
  resume(kept, settings, kept);
} else {
  newGame();
}

// Offline play and installing as an app: the service worker caches the site
// once the page has loaded and is idle, off the path to the first move.
if ('serviceWorker' in navigator) {
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  addEventListener('load', () => (window.requestIdleCallback ? requestIdleCallback(register, {timeout: 3000}) : register()));
}
