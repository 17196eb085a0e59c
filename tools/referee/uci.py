"""One UCI engine as a child process, driven the way a chess GUI drives it.

Every line the engine writes is time-stamped by a reader thread, so move times
are measured from the moment "go" left to the moment "bestmove" arrived, not
from when the harness got round to looking.  In strict mode (our own programs)
every line must be one the protocol allows at that point; fairy-stockfish is
run lenient because it chats in "info" lines.
"""

import os
import queue
import re
import subprocess
import threading
import time

READY_TIMEOUT = 5.0     # seconds allowed for "readyok" (and "uciok")
MOVE_TIMEOUT = 15.0     # seconds allowed for "bestmove"
EXIT_TIMEOUT = 5.0      # seconds allowed to exit after "quit"

# Lines our engines may write, by what they answer.
STRICT_HANDSHAKE = re.compile(
    r"id (name|author) \S.*|option name \S.*? type (check|spin|combo|button|string)( .*)?")
STRICT_BESTMOVE = re.compile(r"bestmove ([a-j][1-8][a-j][1-8][nbrqac]?|0000)")
LENIENT_BESTMOVE = re.compile(r"bestmove (\S+)( ponder \S+)?")


class EngineFault(Exception):
    """The engine broke the protocol badly enough that the game cannot go on.

    kind is one of "crash", "stall", "malformed"."""

    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind
        self.detail = detail


_EOF = object()


class Engine:
    def __init__(self, label, argv, strict, transcript_limit=400):
        self.label = label
        self.argv = list(argv)
        self.strict = strict
        self.lines = queue.Queue()
        self.transcript = []            # recent traffic, for fault reports
        self.transcript_limit = transcript_limit
        self.malformed = []             # bad lines seen that did not end the game
        self.stderr_text = []
        self.pending_ready = 0          # "isready" sent while thinking
        self.dead = False
        self.proc = subprocess.Popen(self.argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, bufsize=0)
        threading.Thread(target=self._read_stdout, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()

    # -- plumbing ---------------------------------------------------------

    def _read_stdout(self):
        stream = self.proc.stdout
        while True:
            raw = stream.readline()
            if not raw:
                break
            self.lines.put((time.monotonic(), raw))
        self.lines.put((time.monotonic(), _EOF))

    def _read_stderr(self):
        for raw in iter(self.proc.stderr.readline, b""):
            self.stderr_text.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def _note(self, text):
        self.transcript.append(text)
        if len(self.transcript) > self.transcript_limit:
            del self.transcript[: len(self.transcript) - self.transcript_limit]

    def send(self, line):
        self._note("> " + line)
        if self.dead:
            raise EngineFault("crash", f"{self.label} is gone, cannot send {line!r}")
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.dead = True
            raise EngineFault("crash", f"{self.label} closed its input; exit {self._exit_code()}")
        return time.monotonic()

    def _exit_code(self):
        try:
            return self.proc.wait(timeout=1.0)
        except subprocess.TimeoutExpired:
            return None

    def _next(self, deadline, waiting_for):
        """The next (time, text) line; raises on end of output or time-out."""
        try:
            stamp, raw = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            if self.proc.poll() is not None:
                self.dead = True
                raise EngineFault("crash", f"{self.label} exited ({self.proc.returncode}) "
                                           f"while we waited for {waiting_for}")
            self.kill()
            raise EngineFault("stall", f"{self.label}: no {waiting_for} in time")
        if raw is _EOF:
            self.dead = True
            raise EngineFault("crash", f"{self.label} closed its output (exit "
                                       f"{self._exit_code()}) while we waited for {waiting_for}")
        text = raw.decode("utf-8", "replace")
        self._note("< " + text.rstrip("\n"))
        if self.strict:
            # Our engines end every line with a lone line feed and write text only.
            if not raw.endswith(b"\n"):
                self._bad(text, "line without line feed")
                return stamp, text
            body = raw[:-1]
            if b"\r" in body or any(c < 32 or c > 126 for c in body):
                self._bad(text, "control or non-ASCII bytes")
            return stamp, body.decode("utf-8", "replace")
        return stamp, text.rstrip("\r\n")

    def _bad(self, line, why):
        self.malformed.append(f"{self.label}: {why}: {line!r}")

    def drain(self):
        """Lines nobody asked for count as malformed in strict mode."""
        while True:
            try:
                stamp, raw = self.lines.get_nowait()
            except queue.Empty:
                return
            if raw is _EOF:
                self.dead = True
                self.lines.put((stamp, raw))
                return
            text = raw.decode("utf-8", "replace").rstrip("\n")
            self._note("< " + text)
            if self.strict:
                self._bad(text, "unsolicited line")

    # -- protocol ----------------------------------------------------------

    def handshake(self):
        self.send("uci")
        deadline = time.monotonic() + READY_TIMEOUT
        while True:
            _, line = self._next(deadline, "uciok")
            if line == "uciok":
                return
            if self.strict and not STRICT_HANDSHAKE.fullmatch(line):
                self._bad(line, "unexpected line after uci")

    def ready(self):
        self.drain()
        self.send("isready")
        deadline = time.monotonic() + READY_TIMEOUT
        while True:
            _, line = self._next(deadline, "readyok")
            if line == "readyok":
                return
            if self.strict:
                self._bad(line, "unexpected line after isready")

    def ping_while_thinking(self):
        """GUIs check on a thinking engine; it must answer at once."""
        self.send("isready")
        self.pending_ready += 1

    def go(self, line, extra=(), timeout=MOVE_TIMEOUT):
        """Sends a go line (and any extra lines right behind it); returns (move, seconds, raw)."""
        self.drain()
        sent = self.send(line)
        for more in extra:
            if more == "isready":
                self.ping_while_thinking()
            else:
                self.send(more)
        move_deadline = sent + timeout
        ready_deadline = time.monotonic() + READY_TIMEOUT
        move = None
        while move is None or self.pending_ready:
            waits = []
            if move is None:
                waits.append((move_deadline, "bestmove"))
            if self.pending_ready:
                waits.append((ready_deadline, "readyok while thinking"))
            deadline, what = min(waits)
            stamp, text = self._next(deadline, what)
            if text == "readyok" and self.pending_ready:
                self.pending_ready -= 1
                continue
            if text.startswith("bestmove") and move is None:
                pattern = STRICT_BESTMOVE if self.strict else LENIENT_BESTMOVE
                m = pattern.fullmatch(text)
                if not m:
                    raise EngineFault("malformed", f"{self.label}: bad bestmove line {text!r}")
                move, elapsed, raw = m.group(1), stamp - sent, text
                continue
            if self.strict:
                self._bad(text, "unexpected line while thinking")
        return move, elapsed, raw

    def quit(self):
        """Ends the process; returns a fault text or None."""
        if self.dead:
            self.kill()
            return None
        try:
            self.drain()
            self.send("quit")
        except EngineFault:
            pass
        try:
            code = self.proc.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.kill()
            return ("stall", f"{self.label} did not exit after quit")
        self.dead = True
        time.sleep(0.05)   # let the reader threads collect the last bytes
        self.drain()
        if code != 0:
            return ("crash", f"{self.label} exit status {code} after quit")
        return None

    def kill(self):
        self.dead = True
        if self.proc.poll() is None:
            self.proc.kill()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass

    def take_stderr(self):
        text, self.stderr_text = self.stderr_text, []
        return text

    def take_malformed(self):
        bad, self.malformed = self.malformed, []
        return bad
