// Types of the messages of Orvane's Web Workers.
//
//   const engine = new Worker(new URL('orvane/orvane.js', import.meta.url));  // or 'orvane-random.js'
//   engine.onmessage = (event: MessageEvent<OrvaneMessage>) => console.log(event.data);
//   engine.postMessage('uci');
//
// Both scripts are classic (not module) workers; each loads the .wasm of the
// same name beside it. Messages posted before the WebAssembly module is ready
// are queued and handled in order.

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
   * the refusal says why.
   */
  fen: string;
  /** Moves in UCI notation with the variant's castling form, as the engine writes its bestmove. */
  moves?: string[];
}

export interface OrvaneLegalAnswer {
  type: 'legal';
  id?: unknown;
  ok: true;
  /** The position after the moves: six fields, castling rights as rook files. */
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
  /** Every position of the game: the set-up, then the one after each move. */
  fens: string[];
  /** The SAN of each move of the query. */
  sans: string[];
  /** The set-up position with castling in X-FEN (KQkq for the outermost rooks), for the FEN tag of a PGN. */
  startXfen: string;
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

/** What the page posts: one UCI command line (or several separated by line breaks), or a rules query. */
export type OrvaneInput = string | OrvaneLegalQuery;

/** What the Worker posts: one line of the engine's output (text exactly as the native program writes it), or a rules answer. */
export type OrvaneMessage = string | OrvaneLegalAnswer | OrvaneLegalRefusal;

/** A Worker running orvane or orvane-random. */
export interface OrvaneWorker extends Worker {
  postMessage(message: OrvaneInput): void;
  onmessage: ((this: Worker, event: MessageEvent<OrvaneMessage>) => unknown) | null;
}
