// The two uses of the engine's Worker: a UCI conversation for its moves, and
// the rules query that tells the page the legal moves, the FEN and the state
// of a position. The page never decides a rule itself.

// A UCI engine running in its own Worker. Lines are posted at once: the
// Worker queues them until its WebAssembly is ready.
export class UciEngine {
  // script: "orvane.js" or "orvane-random.js"; onLine(line) sees every line.
  constructor(script, onLine = () => {}) {
    this.script = script;
    this.worker = new Worker(script);
    this.waiting = [];  // one entry per "go": the resolver of its bestmove
    this.onLine = onLine;
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => this.fail(new Error(`engine ${script} failed: ${event.message || 'load error'}`));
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

  // Asks for a move: the position as a start FEN and the moves since, and a
  // short move time so that the answer comes quickly. Resolves to the move
  // string after "bestmove" (UCI, the variant's castling form).
  think(variant, startFen, moves, movetime) {
    this.send(`setoption name UCI_Variant value ${variant}`);
    this.send(`position fen ${startFen}${moves.length ? ' moves ' + moves.join(' ') : ''}`);
    this.send(`go movetime ${movetime}`);
    return new Promise((resolve, reject) => this.waiting.push({resolve, reject}));
  }

  terminate() {
    this.worker.terminate();
    this.fail(new Error('engine stopped'));
  }
}

// The rules query of a Worker of its own, so that a think of the engine
// never delays the answer.
export class Rules {
  constructor(script) {
    this.worker = new Worker(script);
    this.nextId = 1;
    this.pending = new Map();
    this.worker.onmessage = (event) => {
      const reply = event.data;
      if (reply === null || typeof reply !== 'object' || reply.type !== 'legal') return;
      const entry = this.pending.get(reply.id);
      if (!entry) return;
      this.pending.delete(reply.id);
      entry.resolve(reply);
    };
    this.worker.onerror = (event) => {
      const error = new Error(`rules worker failed: ${event.message || 'load error'}`);
      for (const entry of this.pending.values()) entry.reject(error);
      this.pending.clear();
    };
  }

  // The position after the moves: {ok: true, fen, moves, check, checkmate,
  // stalemate} or {ok: false, error}.
  query(variant, fen, moves = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.worker.postMessage({type: 'legal', id, variant, fen, moves});
    });
  }
}
