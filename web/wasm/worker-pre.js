// Worker glue of the web edition, placed before the runtime that em++ writes.
// A string message is UCI input (one line, or several separated by line
// breaks); every line the engine writes goes back as one string message. An
// object {type: "legal", id, variant, fen, moves} is a rules query, answered
// by one object message. Messages that arrive while the WebAssembly module
// loads wait in a queue and are handled in order.
(function () {
  var queue = [];
  var ready = false;
  var quitted = false;

  Module['print'] = function (line) {
    postMessage(line);
  };
  Module['printErr'] = function (line) {
    console.warn(line);
  };
  // postRun comes after main(), which sets the engine up.
  Module['postRun'] = [
    function () {
      ready = true;
      var waiting = queue;
      queue = [];
      waiting.forEach(handle);
    },
  ];

  // A JavaScript string as a UTF-8 copy on the heap (NUL-terminated too); free it with _free.
  function heapString(text) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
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
    quitted = withHeapString(line, _OrvaneCommand) === 0;
    // "quit" ends the program, as it ends the native process.
    if (quitted) close();
  }

  // Texts go to the engine with their byte lengths, so that a NUL byte is
  // part of the text and cuts nothing short; what they hold is the engine's
  // to judge.
  function withHeapString(text, use) {
    var pointer = heapString(text);
    try {
      return use(pointer, lengthBytesUTF8(text));
    } finally {
      _free(pointer);
    }
  }

  // Why a query cannot be asked at all, or '' when it can.
  function malformed(query, moves) {
    if (typeof query.variant !== 'string') return 'a rules query needs the variant as a string';
    if (typeof query.fen !== 'string') return 'a rules query needs the FEN (or "startpos") as a string';
    if (!Array.isArray(moves)) return 'the moves of a rules query must be an array of strings, not ' + typeof moves;
    for (var i = 0; i < moves.length; i++)
      if (typeof moves[i] !== 'string') return 'move ' + (i + 1) + ' of a rules query is a ' + typeof moves[i] + ', not a string';
    return '';
  }

  function legal(query) {
    var reply = { type: 'legal', id: query.id };
    var moves = query.moves === undefined ? [] : query.moves;
    var fault = malformed(query, moves);
    if (fault) {
      reply.ok = false;
      reply.error = fault;
      postMessage(reply);
      return;
    }
    moves.forEach(function (move) {
      withHeapString(move, _OrvaneRulesMove);
    });
    var answer = withHeapString(query.variant, function (variant, variantLength) {
      return withHeapString(query.fen, function (fen, fenLength) {
        return JSON.parse(UTF8ToString(_OrvaneLegal(variant, variantLength, fen, fenLength)));
      });
    });
    Object.keys(answer).forEach(function (key) {
      reply[key] = answer[key];
    });
    postMessage(reply);
  }

  function handle(data) {
    if (typeof data === 'string') {
      splitLines(data).forEach(command);
    } else if (data !== null && typeof data === 'object' && data.type === 'legal') {
      legal(data);
    } else {
      console.warn('orvane worker: message ignored (neither a string nor a rules query)');
    }
  }

  self.onmessage = function (event) {
    if (ready) handle(event.data);
    else queue.push(event.data);
  };
})();
