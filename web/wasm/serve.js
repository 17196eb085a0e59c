// The engine's side of every entry of the web edition (classic Worker, module
// Worker, Node worker thread). It follows the emscripten runtime in the same
// file, whose factory OrvaneModule makes one engine.
//
// A string message is UCI input (one line, or several separated by line
// breaks); every line the engine writes goes back as one string message. An
// object {type: "legal", id, variant, fen, moves, seed} is a rules query,
// answered by one object message (fen "random" sets up a random start in
// fischerandom and caparandom: the one that seed, a whole number, draws, or a
// fresh one without it); {type: "review" | "hint" | "threat", id, variant,
// fen, moves} asks the coach and is answered by one object message of the
// same type; {type: "ready", id} is answered {type: "ready", id}
// once the engine runs. Messages that arrive while the WebAssembly module
// loads wait in a queue and are handled in order. When the module cannot be loaded, one
// {type: "error", error} message says why, and later messages are dropped.

// createModule: the emscripten factory. host: {post(data), close(), load(),
// where, console}, where load() resolves to the bytes of the .wasm, to a
// fetch Response of it or to its compiled WebAssembly.Module, where names it
// in errors, and console tells whether a failure to load is also written to
// the console (for Workers used directly).
// Returns the function that takes each message.
function orvaneServe(createModule, host) {
  var queue = [];
  var engine = null;
  var failed = false;
  var quitted = false;

  // A JavaScript string as a UTF-8 copy on the heap (NUL-terminated too); free it with _free.
  function heapString(text) {
    var size = engine.lengthBytesUTF8(text) + 1;
    var pointer = engine._malloc(size);
    engine.stringToUTF8(text, pointer, size);
    return pointer;
  }

  // Lines end at LF, CR or CRLF; a break at the very end opens no further line.
  function splitLines(text) {
    var lines = text.split(/\r\n|\r|\n/);
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  function command(line) {
    if (quitted) return;
    quitted = withHeapString(line, engine._OrvaneCommand) === 0;
    // "quit" ends the program, as it ends the native process.
    if (quitted) host.close();
  }

  // Texts go to the engine with their byte lengths, so that a NUL byte is
  // part of the text and cuts nothing short; what they hold is the engine's
  // to judge.
  function withHeapString(text, use) {
    var pointer = heapString(text);
    try {
      return use(pointer, engine.lengthBytesUTF8(text));
    } finally {
      engine._free(pointer);
    }
  }

  // Why a query cannot be asked at all, or '' when it can.
  function malformed(query, moves) {
    if (typeof query.variant !== 'string') return 'a rules query needs the variant as a string';
    if (typeof query.fen !== 'string') return 'a rules query needs the FEN (or "startpos") as a string';
    if (!Array.isArray(moves)) return 'the moves of a rules query must be an array of strings, not ' + typeof moves;
    for (var i = 0; i < moves.length; i++)
      if (typeof moves[i] !== 'string') return 'move ' + (i + 1) + ' of a rules query is a ' + typeof moves[i] + ', not a string';
    if (query.seed !== undefined && !(Number.isSafeInteger(query.seed) && query.seed >= 0))
      return 'the seed of a rules query must be a whole number from 0 to 2^53 - 1';
    return '';
  }

  // The seed of a "random" set-up: the query's own, so that a set-up can be
  // drawn again, else a fresh one.
  function setupSeed(query) {
    if (query.seed !== undefined) return query.seed;
    return Math.floor(Math.random() * 2 ** 32) * 2 ** 21 + Math.floor(Math.random() * 2 ** 21);
  }

  function legal(query) {
    var reply = {type: 'legal', id: query.id};
    var moves = query.moves === undefined ? [] : query.moves;
    var fault = malformed(query, moves);
    if (fault) {
      reply.ok = false;
      reply.error = fault;
      host.post(reply);
      return;
    }
    moves.forEach(function (move) {
      withHeapString(move, engine._OrvaneRulesMove);
    });
    if (query.fen === 'random') {
      var seed = setupSeed(query);
      engine._OrvaneRulesSeed(Math.floor(seed / 2 ** 32) >>> 0, seed >>> 0);
    }
    var answer = withHeapString(query.variant, function (variant, variantLength) {
      return withHeapString(query.fen, function (fen, fenLength) {
        return JSON.parse(engine.UTF8ToString(engine._OrvaneLegal(variant, variantLength, fen, fenLength)));
      });
    });
    Object.keys(answer).forEach(function (key) {
      reply[key] = answer[key];
    });
    host.post(reply);
  }

  // The coach's questions: each kind is the number OrvaneCoach takes.
  var COACH_KINDS = {review: 0, hint: 1, threat: 2};

  function coach(query) {
    var reply = {type: query.type, id: query.id};
    var moves = query.moves === undefined ? [] : query.moves;
    var fault = malformed(query, moves);
    if (fault) {
      reply.ok = false;
      reply.error = fault.replace('a rules query', 'a ' + query.type + ' question');
      host.post(reply);
      return;
    }
    moves.forEach(function (move) {
      withHeapString(move, engine._OrvaneRulesMove);
    });
    var answer = withHeapString(query.variant, function (variant, variantLength) {
      return withHeapString(query.fen, function (fen, fenLength) {
        return JSON.parse(engine.UTF8ToString(engine._OrvaneCoach(COACH_KINDS[query.type], variant, variantLength, fen, fenLength)));
      });
    });
    Object.keys(answer).forEach(function (key) {
      reply[key] = answer[key];
    });
    host.post(reply);
  }

  function handle(data) {
    if (typeof data === 'string') {
      splitLines(data).forEach(command);
    } else if (data !== null && typeof data === 'object' && data.type === 'legal') {
      legal(data);
    } else if (data !== null && typeof data === 'object' && COACH_KINDS.hasOwnProperty(data.type)) {
      coach(data);
    } else if (data !== null && typeof data === 'object' && data.type === 'ready') {
      host.post({type: 'ready', id: data.id});
    } else {
      console.warn('orvane: message ignored (neither a string nor a rules query)');
    }
  }

  function fail(error) {
    failed = true;
    queue = [];
    var text = 'orvane: ' + (error && error.message ? error.message : String(error));
    if (host.console) console.error(text);
    host.post({type: 'error', error: text});
  }

  // The runtime hands us its imports; we instantiate the module ourselves, so
  // that a wrong location is reported as such and not as a broken module.
  function instantiateWasm(imports, done) {
    Promise.resolve(host.load())
      .then(function (source) {
        return orvaneInstantiate(source, imports, host.where);
      })
      .then(function (result) {
        done(result.instance, result.module);
      })
      .catch(fail);
    return {};
  }

  createModule({
    print: function (line) {
      host.post(line);
    },
    printErr: function (line) {
      console.warn(line);
    },
    instantiateWasm: instantiateWasm,
    // postRun comes after main(), which sets the engine up; it runs before
    // the factory's promise settles.
    postRun: [
      function (module) {
        engine = module;
        var waiting = queue;
        queue = null;
        waiting.forEach(handle);
      },
    ],
  }).catch(fail);

  return function receive(data) {
    if (failed) return;
    if (queue !== null) queue.push(data);
    else handle(data);
  };
}

// source: the bytes of a .wasm, the fetch Response that brings them, or the
// WebAssembly.Module compiled from them; where: its name for errors.
// Resolves to {instance, module}.
function orvaneInstantiate(source, imports, where) {
  if (source instanceof WebAssembly.Module) {
    return WebAssembly.instantiate(source, imports).then(function (instance) {
      return {instance: instance, module: source};
    });
  }
  var isResponse = typeof Response !== 'undefined' && source instanceof Response;
  if (!isResponse) return WebAssembly.instantiate(orvaneCheckedBytes(source, where), imports);
  var url = source.url || where;
  if (!source.ok) {
    return Promise.reject(
      new Error('fetching ' + url + ' failed (' + source.status + ' ' + source.statusText + '); ' + orvaneWhereHint),
    );
  }
  var type = (source.headers.get('Content-Type') || '').split(';')[0].trim();
  if (type === 'application/wasm' && typeof WebAssembly.instantiateStreaming === 'function') {
    return WebAssembly.instantiateStreaming(source, imports);
  }
  return source.arrayBuffer().then(function (bytes) {
    return WebAssembly.instantiate(orvaneCheckedBytes(bytes, url), imports);
  });
}

var orvaneWhereHint =
  "name the .wasm's location: new Worker('orvane.js?wasm=' + encodeURIComponent(url)), or the wasm option of createEngine";

// The bytes, when they begin as a WebAssembly module does; else an error that
// says what came instead (often a web server's HTML page for a missing file).
function orvaneCheckedBytes(bytes, where) {
  var view = new Uint8Array(bytes.buffer ? bytes.buffer : bytes, bytes.byteOffset || 0, bytes.byteLength);
  if (view.length >= 4 && view[0] === 0 && view[1] === 0x61 && view[2] === 0x73 && view[3] === 0x6d) return view;
  var start = '';
  for (var i = 0; i < Math.min(view.length, 16); ++i) start += view[i] >= 32 && view[i] < 127 ? String.fromCharCode(view[i]) : '.';
  throw new Error(where + ' is not a WebAssembly module (it begins "' + start + '"); ' + orvaneWhereHint);
}

// A browser Worker (classic or module) serving the engine. The .wasm comes
// from the "wasm" parameter of the Worker's own URL when it has one, else
// from defaultWasm (beside the script).
//
// A page may compile that .wasm itself while the Worker starts (a Worker
// takes longer to start than the compile does) and post the
// WebAssembly.Module as {type: "wasm", module}. When it comes before the
// Worker's own fetch has answered, that fetch is dropped and the module is
// used; later it is ignored. Either way the engine is the same.
function orvaneServeWorker(createModule, defaultWasm) {
  var named = new URL(self.location.href).searchParams.get('wasm');
  var wasm = named ? new URL(named, self.location.href) : defaultWasm;
  var offered = null; // a module posted before the load began
  var take = null; // while the load waits: takes a posted module
  var receive = orvaneServe(createModule, {
    where: String(wasm),
    console: true,
    post: function (data) {
      self.postMessage(data);
    },
    close: function () {
      self.close();
    },
    load: function () {
      if (offered) return offered;
      return new Promise(function (resolve, reject) {
        var controller = typeof AbortController === 'function' ? new AbortController() : null;
        var settled = false;
        take = function (module) {
          if (settled) return;
          settled = true;
          if (controller) controller.abort();
          resolve(module);
        };
        fetch(wasm, {credentials: 'same-origin', signal: controller ? controller.signal : undefined}).then(
          function (response) {
            if (settled) return;
            settled = true;
            resolve(response);
          },
          function (error) {
            if (settled) return;
            settled = true;
            reject(new Error('fetching ' + wasm + ' failed (' + error.message + '); ' + orvaneWhereHint));
          },
        );
      });
    },
  });
  self.onmessage = function (event) {
    var data = event.data;
    if (data !== null && typeof data === 'object' && data.type === 'wasm') {
      if (!(data.module instanceof WebAssembly.Module)) {
        console.warn('orvane: a "wasm" message without a WebAssembly.Module is ignored');
        return;
      }
      if (take) take(data.module);
      else offered = offered || data.module;
      return;
    }
    receive(data);
  };
}
