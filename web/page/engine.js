// The page's engine: the Worker of the chosen program, spoken to through the
// orvane package's own client (web/engine/engine.mjs, served beside the page
// as orvane-client.mjs). The client carries both uses of the Worker, the UCI
// conversation for the engine's moves and the rules query that tells the
// page the legal moves, every position and the end of the game (answers
// typed once, as OrvaneLegalAnswer in web/engine/index.d.ts). Both share one
// Worker, so that a page load fetches and compiles the engine once; the page
// asks the rules only while the engine is not thinking, so nothing waits for
// long. On top of the client the page needs one thing more: a think that
// resolves to its bestmove.
import {OrvaneEngine} from './orvane-client.mjs';

// The client of a Worker already started (the page's first script starts
// one early, so that its compile overlaps with the page's loading).
export function clientOf(worker) {
  return new OrvaneEngine({
    post: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    listen(onMessage, onError) {
      worker.addEventListener('message', (event) => onMessage(event.data));
      worker.addEventListener('error', (event) => onError(new Error(`engine failed: ${event.message || 'load error'}`)));
    },
  });
}

// A UCI conversation over a client. Lines are posted at once: the Worker
// queues them until its WebAssembly is ready.
export class UciEngine {
  // client: from clientOf; onLine(line) sees every line the engine writes.
  constructor(client, onLine = () => {}) {
    this.client = client;
    this.waiting = [];  // one entry per "go": the resolver of its bestmove
    client.on('line', (line) => {
      onLine(line);
      const words = line.trim().split(/\s+/);
      if (words[0] === 'bestmove' && this.waiting.length > 0) this.waiting.shift().resolve(words[1]);
    });
    client.on('error', (error) => this.fail(error));
  }

  send(line) {
    this.client.send(line);
  }

  fail(error) {
    for (const entry of this.waiting.splice(0)) entry.reject(error);
  }

  // Asks for a move: options (name -> value, sent as setoption lines), the
  // position as a start FEN ("startpos": the variant's own start) and the
  // moves since, and the go line's limits
  // ("movetime 500", or "wtime ... btime ... winc ... binc ..."). Resolves to
  // the move string after "bestmove" (UCI, the variant's castling form).
  think(options, startFen, moves, limits) {
    for (const [name, value] of Object.entries(options)) this.send(`setoption name ${name} value ${value}`);
    const start = startFen === 'startpos' ? 'startpos' : `fen ${startFen}`;
    this.send(`position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`);
    this.send(`go ${limits}`);
    return new Promise((resolve, reject) => this.waiting.push({resolve, reject}));
  }

  // Ends a think early; its bestmove still comes and is ignored by the caller.
  stop() {
    this.send('stop');
  }
}
