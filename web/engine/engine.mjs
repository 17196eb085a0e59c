// The engine object that createEngine returns in the browser and in Node: UCI
// lines in, UCI lines out as 'line' events, and the rules query. It talks to
// a Worker (or worker thread) running one of the programs.

const NAMES = ['orvane', 'orvane-random'];

// The program name, or an error naming the ones there are.
export function checkName(name) {
  if (!NAMES.includes(name)) throw new Error(`orvane: no engine named ${JSON.stringify(name)} (${NAMES.join(' or ')})`);
  return name;
}

export class OrvaneEngine {
  // port: {post(message), terminate(), listen(onMessage, onError, onExit)}.
  constructor(port) {
    this.port = port;
    this.listeners = {line: new Set(), error: new Set(), exit: new Set()};
    this.nextId = 1;
    this.pending = new Map();  // rules queries and the ready check, by id
    this.failure = null;
    port.listen(
      (data) => this.receive(data),
      (error) => this.fail(error),
      () => this.ended(),
    );
  }

  // One UCI line, or several separated by line breaks.
  send(text) {
    this.port.post(String(text));
  }

  // 'line': every line the engine writes, as a string; 'error': the engine
  // could not start or stopped with an error; 'exit': it has ended.
  on(event, listener) {
    this.listenersOf(event).add(listener);
    return this;
  }

  off(event, listener) {
    this.listenersOf(event).delete(listener);
    return this;
  }

  // The position after the moves and its legal moves, from the engine's own
  // rules: resolves to an OrvaneLegalAnswer or OrvaneLegalRefusal (their
  // shape is in index.d.ts). fen "random" with an optional seed draws a
  // random variant's start. The engine's UCI state does not change. The web
  // page uses this client too.
  legal({variant, fen, moves = [], seed}) {
    return this.request(seed === undefined ? {type: 'legal', variant, fen, moves} : {type: 'legal', variant, fen, moves, seed});
  }

  // The coach, from the engine's three-ply search (see README.md): every
  // move of a game judged, resolving to {ok: true, plies, counts}; orvane's
  // own move after the moves and why, {ok: true, move, san, score, reason,
  // line}; what the side not to move threatens, {ok: true, threat}. Each
  // resolves to {ok: false, error} for a game the rules refuse.
  review({variant, fen, moves = []}) {
    return this.request({type: 'review', variant, fen, moves});
  }

  hint({variant, fen, moves = []}) {
    return this.request({type: 'hint', variant, fen, moves});
  }

  threat({variant, fen, moves = []}) {
    return this.request({type: 'threat', variant, fen, moves});
  }

  // Resolves once the WebAssembly module runs; rejects when it cannot load.
  ready() {
    return this.request({type: 'ready'}).then(() => this);
  }

  // Sends "quit"; the engine answers a running think first, then ends.
  quit() {
    this.send('quit');
  }

  // Ends the engine at once.
  terminate() {
    this.port.terminate();
    this.ended();
  }

  request(message) {
    if (this.failure) return Promise.reject(this.failure);
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.port.post({...message, id});
    });
  }

  receive(data) {
    if (typeof data === 'string') {
      for (const listener of this.listeners.line) listener(data);
    } else if (data && data.type === 'error') {
      this.fail(new Error(data.error));
    } else if (data && this.pending.has(data.id)) {
      const {resolve} = this.pending.get(data.id);
      this.pending.delete(data.id);
      resolve(data);
    }
  }

  fail(error) {
    this.failure = error instanceof Error ? error : new Error(String(error));
    for (const {reject} of this.pending.values()) reject(this.failure);
    this.pending.clear();
    for (const listener of this.listeners.error) listener(this.failure);
  }

  ended() {
    const gone = new Error('orvane: the engine has ended');
    for (const {reject} of this.pending.values()) reject(gone);
    this.pending.clear();
    for (const listener of this.listeners.exit) listener();
    this.listeners.exit.clear();
  }

  listenersOf(event) {
    const set = this.listeners[event];
    if (!set) throw new Error(`orvane: no event named ${JSON.stringify(event)} (line, error or exit)`);
    return set;
  }
}
