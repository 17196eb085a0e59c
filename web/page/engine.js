// The two uses of the engine's Worker: a UCI conversation for its moves, and
// the rules query that tells the page the legal moves, the FEN and the state
// of a position. The page never decides a rule itself. Both share one Worker,
// so that a page load fetches and compiles the engine once; the page asks the
// rules only while the engine is not thinking, so nothing waits for long.

// A UCI engine running in a Worker. Lines are posted at once: the Worker
// queues them until its WebAssembly is ready.
export class UciEngine {
  // worker: new Worker("orvane.js") or new Worker("orvane-random.js");
  // onLine(line) sees every line the engine writes.
  constructor(worker, onLine = () => {}) {
    this.worker = worker;
    this.waiting = [];  // one entry per "go": the resolver of its bestmove
    this.onLine = onLine;
    worker.addEventListener('message', (event) => this.receive(event.data));
    worker.addEventListener('error', (event) => this.fail(new Error(`engine failed: ${event.message || 'load error'}`)));
  }

  send(line) {
    this.worker.postMessage(line);
  }

  receive(data) {
    if (typeof data !== 'string') return;
    this.onLine(data);
    const words = data.trim().split(/\s+/);
    if (words[0] === 'bestmove' && this.waiting.length > 0) this.waiting.shift().resolve(words[1]);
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

// The rules query of a Worker.
export class Rules {
  constructor(worker) {
    this.worker = worker;
    this.nextId = 1;
    this.pending = new Map();
    worker.addEventListener('message', (event) => {
      const reply = event.data;
      if (reply === null || typeof reply !== 'object' || reply.type !== 'legal') return;
      const entry = this.pending.get(reply.id);
      if (!entry) return;
      this.pending.delete(reply.id);
      entry.resolve(reply);
    });
    worker.addEventListener('error', (event) => this.fail(new Error(`rules failed: ${event.message || 'load error'}`)));
  }

  fail(error) {
    for (const entry of this.pending.values()) entry.reject(error);
    this.pending.clear();
  }

  // The game from a set-up FEN ("startpos" for the variant's own start) and
  // moves: {ok: true, fen, moves, legal: [{move, san, castling, kingTo,
  // rookFrom}], check, checkmate, stalemate, outcome: null | {result, reason},
  // canMate: {white, black}, fens, sans, startXfen} or {ok: false, error}.
  query(variant, fen, moves = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.worker.postMessage({type: 'legal', id, variant, fen, moves});
    });
  }
}
