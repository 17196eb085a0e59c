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

  // A JavaScript string as a NUL-terminated UTF-8 copy on the heap; free it with _free.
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
    var pointer = heapString(line);
    try {
      quitted = _OrvaneCommand(pointer, lengthBytesUTF8(line)) === 0;
    } finally {
      _free(pointer);
    }
    // "quit" ends the program, as it ends the native process.
    if (quitted) close();
  }

  function legal(query) {
    var reply = { type: 'legal', id: query.id };
    var moves = query.moves === undefined ? [] : query.moves;
    var fine =
      typeof query.variant === 'string' &&
      typeof query.fen === 'string' &&
      Array.isArray(moves) &&
      moves.every(function (move) {
        return typeof move === 'string' && !/\s/.test(move);
      });
    if (!fine) {
      reply.ok = false;
      reply.error = 'a rules query needs a variant, a FEN and an array of move strings';
      postMessage(reply);
      return;
    }
    var pointers = [heapString(query.variant), heapString(query.fen), heapString(moves.join('\n'))];
    try {
      var answer = JSON.parse(UTF8ToString(_OrvaneLegal(pointers[0], pointers[1], pointers[2])));
      Object.keys(answer).forEach(function (key) {
        reply[key] = answer[key];
      });
    } finally {
      pointers.forEach(_free);
    }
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
