// The coach on the page: a hint or a threat as an arrow with its sentence,
// and the review of a game: its moves marked ?! ? ??, each side's counts, the
// sentence of the move shown, the next mistake and another try at it. Every
// judgement is the engine's (the Worker's review, hint and threat answers);
// the page only shows them.
import {dropTargets} from './game.js';

const MARKS = {inaccuracy: '?!', mistake: '?', blunder: '??'};
const NAGS = {inaccuracy: '$6', mistake: '$2', blunder: '$4'};

const arrow = (move, brush) => ({orig: move.slice(0, 2), dest: move.slice(2, 4), brush});
const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
const countText = ({inaccuracies, mistakes, blunders}) =>
  `${inaccuracies} ${inaccuracies === 1 ? 'inaccuracy' : 'inaccuracies'}, ${plural(mistakes, 'mistake')}, ` +
  `${plural(blunders, 'blunder')}`;

export class Coach {
  // hooks: client() the engine's client (or null), game() the game
  // ({variant, startFen, moves}, or null), shownPly(), setView(ply),
  // shapes(list) for the board's arrows, render() to redraw the page.
  constructor(hooks) {
    this.hooks = hooks;
    this.review = null;  // {key, plies, counts} of the moves last reviewed
    this.note = '';      // the sentence of the last hint, threat or try
    this.noteAt = '';    // the game and position it belongs to
    this.trying = null;  // {entry, legal}: the position before a mistake, open for another move
  }

  // Forgets everything about the last game.
  reset() {
    this.review = null;
    this.note = '';
    this.noteAt = '';
    this.trying = null;
    this.hooks.shapes([]);
  }

  // Where the page stands: the game's moves and the ply shown.
  here() {
    const game = this.hooks.game();
    return game ? `${game.moves.join(' ')}|${this.hooks.shownPly()}` : '';
  }

  say(text) {
    this.note = text;
    this.noteAt = this.here();
  }

  query(moves) {
    const game = this.hooks.game();
    return {variant: game.variant, fen: game.startFen, moves};
  }

  async ask(kind, moves) {
    const client = this.hooks.client();
    if (!client || !this.hooks.game()) return null;
    const answer = await client[kind](this.query(moves));
    if (!answer.ok) {
      this.say(answer.error);
      return null;
    }
    return answer;
  }

  // The move orvane would play in the live position, as a green arrow.
  async hint() {
    const answer = await this.ask('hint', [...this.hooks.game().moves]);
    if (!answer) return this.hooks.render();
    this.trying = null;
    this.hooks.shapes(answer.move ? [arrow(answer.move, 'green')] : []);
    this.say(answer.move ? `Hint: ${answer.san}${answer.reason ? `, ${answer.reason}` : ''}.` : 'No move to hint.');
    this.hooks.render();
  }

  // What the side not to move threatens, as a red arrow.
  async threat() {
    const answer = await this.ask('threat', [...this.hooks.game().moves]);
    if (!answer) return this.hooks.render();
    this.trying = null;
    const {threat} = answer;
    this.hooks.shapes(threat ? [arrow(threat.move, 'red')] : []);
    this.say(threat ? `Threat: ${threat.san}${threat.reason ? `, ${threat.reason}` : ''}.`
      : 'Nothing is threatened that three plies can see.');
    this.hooks.render();
  }

  // Judges every move of the game.
  async runReview() {
    const moves = [...this.hooks.game().moves];
    const answer = await this.ask('review', moves);
    if (answer) {
      this.review = {key: moves.join(' '), plies: answer.plies, counts: answer.counts};
      this.note = '';  // the review speaks for the position now
    }
    this.hooks.render();
  }

  // The review's entry of ply (1 for the first move) when it still holds: the
  // game's moves up to it are the ones reviewed.
  entry(ply) {
    const review = this.review;
    if (!review || ply < 1 || ply > review.plies.length) return null;
    const moves = this.hooks.game().moves;
    if (moves.slice(0, ply).join(' ') !== review.key.split(' ').slice(0, ply).join(' ')) return null;
    return review.plies[ply - 1];
  }

  mark(ply) {
    const entry = this.entry(ply);
    return entry ? MARKS[entry.class] || '' : '';
  }

  classOf(ply) {
    const entry = this.entry(ply);
    return entry ? entry.class : '';
  }

  // The sentence for the position shown: a try's verdict or the hint, threat
  // or note said at this very position; else the reviewed
  // move that led to it when it was a mistake; else, before a mistake, that
  // mistake; else the reviewed move's class, or the last hint or threat.
  sentence() {
    if (this.trying || (this.note && this.noteAt === this.here())) return this.note;
    const shown = this.hooks.shownPly();
    const entry = this.entry(shown);
    const said = (e) => `${e.san}${MARKS[e.class]} (${e.class}): ${e.reason}.${e.better ? ` Better: ${e.better.san}.` : ''}`;
    if (entry && MARKS[entry.class]) return said(entry);
    const ahead = this.mistakeAhead();
    if (ahead) return `Next move ${said(ahead)} Try again to find a better one.`;
    if (entry) return `${entry.san}: ${entry.class} move.`;
    return '';
  }

  countsText() {
    if (!this.review) return '';
    const {white, black} = this.review.counts;
    return `White: ${countText(white)} · Black: ${countText(black)}`;
  }

  // Shows the position before the next mistake or blunder after the one
  // shown, with its sentence; false when there is none.
  nextMistake() {
    if (!this.review) return false;
    const from = this.hooks.shownPly();
    const next = this.review.plies.find((p) => p.ply > from && (p.class === 'mistake' || p.class === 'blunder') &&
      this.entry(p.ply));
    this.trying = null;
    if (!next) {
      this.say('No more mistakes.');
      this.hooks.render();
      return false;
    }
    this.hooks.setView(next.ply - 1);
    return true;
  }

  // The mistake that the position shown comes before, if any.
  mistakeAhead() {
    const entry = this.entry(this.hooks.shownPly() + 1);
    return entry && (entry.class === 'mistake' || entry.class === 'blunder') ? entry : null;
  }

  // Opens the position before the mistake for another move, judged by the engine.
  async tryAgain() {
    const entry = this.mistakeAhead();
    if (!entry) return;
    const client = this.hooks.client();
    const answer = await client.legal(this.query(this.hooks.game().moves.slice(0, entry.ply - 1)));
    if (!answer.ok) return;
    this.trying = {entry, legal: answer.legal};
    this.hooks.shapes([]);
    this.say(`Move ${entry.ply}: find a better move than ${entry.san}.`);
    this.hooks.render();
  }

  // The board's targets while a try is open at the position shown, or null.
  tryTargets() {
    if (!this.trying || this.hooks.shownPly() !== this.trying.entry.ply - 1) return null;
    return dropTargets(this.trying.legal);
  }

  // The move dropped in a try, judged: its class and why.
  async judgeTry(orig, dest) {
    const targets = this.tryTargets();
    const choices = targets && targets.choices.get(orig + dest);
    if (!choices) return this.hooks.render();
    const move = choices.find((m) => m.endsWith('q')) || choices[0];
    const {entry} = this.trying;
    const answer = await this.ask('review', [...this.hooks.game().moves.slice(0, entry.ply - 1), move]);
    if (!answer || !this.trying) return this.hooks.render();
    const tried = answer.plies[answer.plies.length - 1];
    this.hooks.shapes([arrow(move, MARKS[tried.class] ? 'red' : 'green')]);
    this.say(MARKS[tried.class]
      ? `${tried.san}${MARKS[tried.class]}: ${tried.reason}. Try again.`
      : `${tried.san}: a ${tried.class} move, better than ${entry.san}.`);
    this.hooks.render();
  }

  // NAG and comment per ply for the PGN, and the counts for its first
  // comment; nothing before a review.
  annotations() {
    if (!this.review) return null;
    const plies = this.hooks.game().moves.map((_, index) => {
      const entry = this.entry(index + 1);
      if (!entry || !NAGS[entry.class]) return null;
      const better = entry.better ? ` Better: ${entry.better.san}.` : '';
      return {nag: NAGS[entry.class], comment: `${entry.reason}.${better}`};
    });
    const {white, black} = this.review.counts;
    return {plies, summary: `Orvane's review: White ${countText(white)}; Black ${countText(black)}`};
  }
}
