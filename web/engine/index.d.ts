// Types of the orvane package: createEngine (browser and Node) and the
// messages of its Workers.
//
//   import {createEngine} from 'orvane';
//   const engine = await createEngine('orvane');        // or 'orvane-random'
//   engine.on('line', (line) => console.log(line));
//   engine.send('uci');
//
// Or a Worker of your own, from one of the entries:
//   new Worker(new URL('orvane/orvane.worker.mjs', import.meta.url), {type: 'module'})
//   new Worker('orvane.js')                             // classic, copied to your site
// Each loads the .wasm of the same name beside it, or the URL in the "wasm"
// parameter of its own URL (orvane.js?wasm=/assets/orvane.wasm). Messages
// posted before the WebAssembly module is ready are queued and handled in order.

/** The two programs of the package. */
export type OrvaneName = 'orvane' | 'orvane-random';

/** The variants the engine plays, as UCI_Variant names them. */
export type OrvaneVariant = 'chess' | 'fischerandom' | 'capablanca' | 'caparandom' | 'gothic';

/**
 * Asks for the position after `moves` from `fen` and its legal moves. The
 * engine's UCI state is not changed.
 */
export interface OrvaneLegalQuery {
  type: 'legal';
  /** Returned unchanged in the answer. */
  id?: unknown;
  variant: OrvaneVariant;
  /**
   * "startpos" for the variant's start position, or a FEN a game of the
   * variant may be set up from (castling as KQkq or rook files; the two
   * counters may be left out). The check is stricter than "position fen":
   * the refusal says why. In fischerandom and caparandom, "random" sets up a
   * random start (bishops on opposite colours, the king between its rooks):
   * the answer's `fens[0]` is its FEN.
   */
  fen: string;
  /** Moves in UCI notation with the variant's castling form, as the engine writes its bestmove. */
  moves?: string[];
  /** For fen "random": the same seed (a whole number, 0 to 2^53 - 1) draws the same start; none draws a fresh one. */
  seed?: number;
}

export interface OrvaneLegalAnswer {
  type: 'legal';
  id?: unknown;
  ok: true;
  /**
   * The position after the moves: six fields, castling rights as KQkq in chess, capablanca
   * and gothic (as other tools read them), as the rooks' files in fischerandom and caparandom.
   */
  fen: string;
  /** Its legal moves in the variant's notation (king step in chess, capablanca and gothic; king onto rook in fischerandom and caparandom), promotion letters lower case. */
  moves: string[];
  /** The same legal moves, in the same order, with what each one does. */
  legal: OrvaneLegalMove[];
  /** The side to move is in check. */
  check: boolean;
  checkmate: boolean;
  stalemate: boolean;
  /** How the game has ended in this position, or null while it goes on. */
  outcome: null | {
    result: '1-0' | '0-1' | '1/2-1/2';
    reason: 'checkmate' | 'stalemate' | 'fifty-move rule' | 'threefold repetition' | 'insufficient material';
  };
  /** Whether each side still has the material to mate (a flag fall against a side that cannot mate draws). */
  canMate: {white: boolean; black: boolean};
  /** Every position of the game: the set-up, then the one after each move (written as `fen`). */
  fens: string[];
  /** The SAN of each move of the query. */
  sans: string[];
  /** The set-up position with castling in X-FEN (KQkq for the outermost rooks), for the FEN tag of a PGN. */
  startXfen: string;
  /**
   * The strength of Skill Levels 0 to 20 in this variant, in Elo, as the
   * engine's UCI_Elo option reads it: on Debian stockfish's UCI_Elo scale in
   * chess and fischerandom, above orvane-random (0) in the 10x8 variants.
   */
  levelElos: number[];
}

export interface OrvaneLegalMove {
  /** As in `moves`. */
  move: string;
  /** Standard algebraic notation, with + or # (A and C for the archbishop and chancellor). */
  san: string;
  /** Present for a castling: its side, where the king ends and where its rook stands. */
  castling?: 'king' | 'queen';
  kingTo?: string;
  rookFrom?: string;
}

export interface OrvaneLegalRefusal {
  type: 'legal';
  id?: unknown;
  ok: false;
  /** Why the FEN or a move was not taken, in words for a person. */
  error: string;
}

/** Answered with an OrvaneReady of the same id once the engine runs. */
export interface OrvaneReadyQuery {
  type: 'ready';
  id?: unknown;
}

export interface OrvaneReady {
  type: 'ready';
  id?: unknown;
}

/** Posted once when the .wasm cannot be fetched or is no WebAssembly module; later messages are dropped. */
export interface OrvaneLoadError {
  type: 'error';
  /** For a person, naming the location tried. */
  error: string;
}

/**
 * The Worker's own .wasm, compiled by the page while the Worker starts: used in place of
 * the Worker's fetch when it comes before that fetch has answered, ignored afterwards.
 */
export interface OrvaneWasmModule {
  type: 'wasm';
  module: WebAssembly.Module;
}

/** A question to the coach about the game after `moves` from `fen` (as in the rules query). */
export interface OrvaneCoachQuery {
  type: 'review' | 'hint' | 'threat';
  /** Returned unchanged in the answer. */
  id?: unknown;
  variant: OrvaneVariant;
  /** "startpos" or a FEN a game of the variant may be set up from. */
  fen: string;
  /** Moves in UCI notation with the variant's castling form. */
  moves?: string[];
}

/** How a move compares with the best: by its three-ply score below the best one. */
export type OrvaneMoveClass = 'best' | 'good' | 'inaccuracy' | 'mistake' | 'blunder';

/** A move in the variant's notation and in SAN. */
export interface OrvaneCoachMove {
  move: string;
  san: string;
}

export interface OrvaneReviewedPly extends OrvaneCoachMove {
  /** 1 for the first move of `moves`. */
  ply: number;
  class: OrvaneMoveClass;
  /** Three-ply material scores for the side to move (a pawn 100; 100000 a mate in one given, -100000 one allowed). */
  score: number;
  bestScore: number;
  /** A move that scores more (orvane's own at full strength, or for a missed gain the move that wins it), else null. */
  better: OrvaneCoachMove | null;
  /** Why, in words with SAN, from inaccuracy on; "" for a best or good move. */
  reason: string;
  /** The moves the reason rests on: the move judged and its refutation, or the better move and its line. */
  line: OrvaneCoachMove[];
}

export interface OrvaneSideCounts {
  inaccuracies: number;
  mistakes: number;
  blunders: number;
}

export interface OrvaneReviewAnswer {
  type: 'review';
  id?: unknown;
  ok: true;
  plies: OrvaneReviewedPly[];
  counts: {white: OrvaneSideCounts; black: OrvaneSideCounts};
}

/** A hint's or a threat's move with its score, reason and line. */
export interface OrvaneExplainedMove extends OrvaneCoachMove {
  score: number;
  reason: string;
  line: OrvaneCoachMove[];
}

export type OrvaneHintAnswer =
  | ({type: 'hint'; id?: unknown; ok: true} & OrvaneExplainedMove)
  | {type: 'hint'; id?: unknown; ok: true; move: null};

export interface OrvaneThreatAnswer {
  type: 'threat';
  id?: unknown;
  ok: true;
  /** null when the side to move is in check or nothing is threatened within three plies. */
  threat: OrvaneExplainedMove | null;
}

export interface OrvaneCoachRefusal {
  type: 'review' | 'hint' | 'threat';
  id?: unknown;
  ok: false;
  error: string;
}

/** What a page posts: one UCI command line (or several separated by line breaks), a query, or the compiled .wasm. */
export type OrvaneInput = string | OrvaneLegalQuery | OrvaneCoachQuery | OrvaneReadyQuery | OrvaneWasmModule;

/** What the Worker posts: one line of the engine's output (text exactly as the native program writes it), or an answer. */
export type OrvaneMessage =
  | string
  | OrvaneLegalAnswer
  | OrvaneLegalRefusal
  | OrvaneReviewAnswer
  | OrvaneHintAnswer
  | OrvaneThreatAnswer
  | OrvaneCoachRefusal
  | OrvaneReady
  | OrvaneLoadError;

/** A Worker running orvane or orvane-random. */
export interface OrvaneWorker extends Worker {
  postMessage(message: OrvaneInput): void;
  onmessage: ((this: Worker, event: MessageEvent<OrvaneMessage>) => unknown) | null;
}

export interface OrvaneEngineOptions {
  /**
   * Where the .wasm is: a URL in the browser (resolved against the page), a
   * path or file: URL in Node. By default the package's own file.
   */
  wasm?: string | URL;
  /**
   * Browser only: a Worker made from one of the package's entries, for
   * bundlers that do not follow `new URL(..., import.meta.url)`. Its .wasm is
   * then named by the Worker's own URL (`?wasm=`), not by `wasm`.
   */
  worker?: Worker;
}

/** One running engine. */
export interface OrvaneEngine {
  /** One UCI line, or several separated by line breaks. */
  send(text: string): void;
  /** Every line the engine writes, as the native program writes it. */
  on(event: 'line', listener: (line: string) => void): this;
  /** The engine could not start, or failed. */
  on(event: 'error', listener: (error: Error) => void): this;
  /** The engine has ended (after "quit" in Node, or terminate()). */
  on(event: 'exit', listener: () => void): this;
  off(event: 'line' | 'error' | 'exit', listener: (...args: any[]) => void): this;
  /** The engine's own rules: the position after the moves and its legal moves. */
  legal(query: {variant: OrvaneVariant; fen: string; moves?: string[]; seed?: number}): Promise<OrvaneLegalAnswer | OrvaneLegalRefusal>;
  /** Every move of the game judged: class, better move, reason and line. */
  review(query: {variant: OrvaneVariant; fen: string; moves?: string[]}): Promise<OrvaneReviewAnswer | OrvaneCoachRefusal>;
  /** The move orvane plays at full strength after the moves, and why. */
  hint(query: {variant: OrvaneVariant; fen: string; moves?: string[]}): Promise<OrvaneHintAnswer | OrvaneCoachRefusal>;
  /** What the side not to move threatens. */
  threat(query: {variant: OrvaneVariant; fen: string; moves?: string[]}): Promise<OrvaneThreatAnswer | OrvaneCoachRefusal>;
  /** Resolves once the WebAssembly module runs. */
  ready(): Promise<this>;
  /** Sends "quit": a running think is answered first, then the engine ends. */
  quit(): void;
  /** Ends the engine at once. */
  terminate(): void;
}

/**
 * Starts a program and resolves once it runs; rejects when its .wasm cannot
 * be loaded. In Node it runs on a worker thread and reads the .wasm with fs;
 * in the browser it runs in a module Worker. No threads in the module, so no
 * COOP/COEP headers are needed.
 */
export function createEngine(name?: OrvaneName, options?: OrvaneEngineOptions): Promise<OrvaneEngine>;
