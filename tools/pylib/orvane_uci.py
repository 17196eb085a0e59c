"""Programs driven over pipes: the one driver of every script that talks to
orvane, orvane-random, orvane-perft or fairy-stockfish.

Process is the plumbing: lines (or raw bytes) out, time-stamped lines in,
every wait bounded, writes that never block (a mebibyte line cannot dead-lock
against an engine that is writing too), standard error kept apart so that a
sanitizer report can be shown or checked. Engine adds the UCI exchanges a GUI
makes; Fairy the perft and board questions put to the referee; the perft
functions run orvane-perft.

Import it from a script with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "<path to tools/pylib>"))
"""

import collections
import os
import re
import select
import subprocess
import tempfile
import time

READY_TIMEOUT = 5.0     # seconds allowed for "readyok" (and "uciok")
# The referee is not under test: its start-up (it loads its networks) and its
# board questions get room for a machine loaded by parallel builds.
REFEREE_TIMEOUT = 30.0
MOVE_TIMEOUT = 15.0     # seconds allowed for "bestmove"
EXIT_TIMEOUT = 5.0      # seconds allowed to exit after "quit"

# Lines our engines may write, by what they answer.
STRICT_HANDSHAKE = re.compile(
    r"id (name|author) \S.*|option name \S.*? type (check|spin|combo|button|string)( .*)?")
STRICT_BESTMOVE = re.compile(r"bestmove ([a-j][1-8][a-j][1-8][nbrqac]?|0000)")
LENIENT_BESTMOVE = re.compile(r"bestmove (\S+)( ponder \S+)?")
# What our programs may write before "bestmove": the line of the Info option
# and the trace that "debug on" asks for.
STRICT_INFO = re.compile(r"info depth \d+ score (cp -?\d+|mate -?\d+) nodes \d+ nps \d+ time \d+"
                         r"( pv [a-j][1-8][a-j][1-8][nbrqac]?)?|info string [ -~]+")
# A divide line of a perft count: the move and the leaves below it.
DIVIDE_LINE = re.compile(r"([a-j]\d+[a-j]\d+\S*): (\d+)")


class EngineFault(Exception):
    """A program broke off the exchange: it ended ("crash"), stayed silent past
    its time ("stall") or wrote what cannot be read ("malformed")."""

    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind
        self.detail = detail


class Process:
    """A child process spoken to line by line without ever blocking for good.

    stderr: "capture" keeps it in a temporary file (read with stderr_text),
    "inherit" lets it reach ours, "discard" drops it."""

    def __init__(self, argv, name=None, stderr="capture"):
        self.name = name or os.path.basename(argv[0])
        self.errors = tempfile.TemporaryFile() if stderr == "capture" else None
        target = {"capture": self.errors, "inherit": None, "discard": subprocess.DEVNULL}[stderr]
        self.proc = subprocess.Popen(list(argv), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=target, bufsize=0)
        os.set_blocking(self.proc.stdin.fileno(), False)
        self.unsent = b""
        self.partial = b""
        self.arrived = collections.deque()   # (monotonic time of arrival, bytes with their line feed)
        self.eof = False
        self.errors_read = 0

    # -- writing --------------------------------------------------------------

    def send(self, *lines):
        """Queues each str with a line feed and each bytes as it is, and starts writing."""
        for line in lines:
            self.unsent += line if isinstance(line, bytes) else line.encode() + b"\n"
        self.pump(0)
        return time.monotonic()

    def close_input(self, timeout=120.0):
        """Writes what is queued, then closes the program's standard input."""
        deadline = time.monotonic() + timeout
        while self.unsent and time.monotonic() < deadline:
            self.pump(0.5)
        try:
            self.proc.stdin.close()
        except OSError:
            pass

    # -- reading --------------------------------------------------------------

    def pump(self, timeout):
        """Moves bytes both ways for at most timeout seconds; True when something came in."""
        readers = [] if self.eof else [self.proc.stdout]
        writers = [self.proc.stdin] if self.unsent and not self.proc.stdin.closed else []
        if not readers and not writers:
            time.sleep(min(timeout, 0.05))
            return False
        ready_r, ready_w, _ = select.select(readers, writers, [], timeout)
        if ready_w:
            try:
                sent = os.write(self.proc.stdin.fileno(), self.unsent[:65536])
                self.unsent = self.unsent[sent:]
            except BlockingIOError:
                pass
            except (BrokenPipeError, OSError):
                self.unsent = b""
                raise EngineFault("crash", f"{self.name} closed its input (exit {self.exit_code()})")
        if not ready_r:
            return False
        chunk = os.read(self.proc.stdout.fileno(), 65536)
        stamp = time.monotonic()
        if not chunk:
            self.eof = True
            return False
        *complete, self.partial = (self.partial + chunk).split(b"\n")
        for line in complete:
            self.arrived.append((stamp, line + b"\n"))
        return True

    def raw_line(self, timeout, waiting_for="an answer"):
        """(arrival time, bytes) of the next line, its line feed kept; a last
        line without one comes as it is. Raises EngineFault on end or time-out."""
        deadline = time.monotonic() + timeout
        while not self.arrived:
            if self.eof:
                if self.partial:
                    line, self.partial = self.partial, b""
                    return time.monotonic(), line
                raise EngineFault("crash", f"{self.name} ended (exit {self.exit_code()}) "
                                           f"while we waited for {waiting_for}")
            left = deadline - time.monotonic()
            if left <= 0:
                raise EngineFault("stall", f"{self.name}: no {waiting_for} within {timeout:.0f} s")
            self.pump(min(left, 0.5))
        return self.arrived.popleft()

    def line(self, timeout, waiting_for="an answer"):
        """The next line as text, without its line feed."""
        return self.raw_line(timeout, waiting_for)[1].rstrip(b"\n").decode("latin-1")

    def read_until(self, stop, timeout, waiting_for="an answer"):
        """Lines up to and with the first one for which stop(line) holds, all within timeout."""
        deadline = time.monotonic() + timeout
        lines = []
        while not lines or not stop(lines[-1]):
            lines.append(self.line(max(0.0, deadline - time.monotonic()), waiting_for))
        return lines

    def unread(self):
        """Everything written and not yet read, as text; it counts as read."""
        while self.pump(0):
            pass
        text = b"".join(line for _, line in self.arrived) + self.partial
        self.arrived.clear()
        self.partial = b""
        return text.decode("latin-1")

    # -- ending ---------------------------------------------------------------

    def exit_code(self, timeout=1.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def wait_exit(self, timeout):
        """Waits for the end, reading on meanwhile; the exit status. A program
        still running after timeout is killed and the wait fails."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.kill()
                raise EngineFault("stall", f"{self.name} did not end within {timeout:.0f} s")
            self.pump(0.1)
        while not self.eof:
            self.pump(0.1)
        return self.proc.returncode

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass

    def stderr_text(self, since_last=False):
        """What the program wrote on standard error (captured mode only)."""
        if self.errors is None:
            return ""
        self.errors.seek(self.errors_read if since_last else 0)
        text = self.errors.read()
        self.errors_read += len(text) if since_last else 0
        return text.decode("latin-1")

    def stderr_note(self):
        text = self.stderr_text()
        return "\n--- standard error ---\n" + text[:6000] if text else ""


class Engine(Process):
    """A UCI engine driven the way a chess GUI drives it.

    Every line read carries the time it arrived, so move times run from the
    moment "go" left to the moment "bestmove" came, not from when the caller
    got round to looking. In strict mode (our own programs) every line must be
    one the protocol allows at that point (well-formed "info" lines of the
    Info option and "debug on" among them); fairy-stockfish is run lenient
    because it chats in "info" lines."""

    def __init__(self, label, argv, strict, transcript_limit=400):
        super().__init__(argv, label)
        self.label = label
        self.strict = strict
        self.transcript = collections.deque(maxlen=transcript_limit)   # recent traffic, for fault reports
        self.malformed = []             # bad lines seen that did not end the game
        self.pending_ready = 0          # "isready" sent while thinking
        self.dead = False

    def send(self, line):
        self.transcript.append("> " + line)
        if self.dead:
            raise EngineFault("crash", f"{self.label} is gone, cannot send {line!r}")
        try:
            return super().send(line)
        except EngineFault:
            self.dead = True
            raise

    def next_line(self, deadline, waiting_for):
        """The next (arrival time, text); raises on end of output or time-out (and kills then)."""
        try:
            stamp, raw = self.raw_line(max(0.0, deadline - time.monotonic()), waiting_for)
        except EngineFault as fault:
            self.dead = True
            if fault.kind == "stall":
                self.kill()
            raise
        return stamp, self._check(raw)

    def _check(self, raw):
        text = raw.decode("utf-8", "replace")
        self.transcript.append("< " + text.rstrip("\n"))
        if not self.strict:
            return text.rstrip("\r\n")
        # Our engines end every line with a lone line feed and write text only.
        if not raw.endswith(b"\n"):
            self._bad(text, "line without line feed")
            return text
        body = raw[:-1]
        if b"\r" in body or any(c < 32 or c > 126 for c in body):
            self._bad(text, "control or non-ASCII bytes")
        return body.decode("utf-8", "replace")

    def _bad(self, line, why):
        self.malformed.append(f"{self.label}: {why}: {line!r}")

    def drain(self):
        """Lines nobody asked for count as malformed in strict mode."""
        while self.pump(0):
            pass
        while self.arrived:
            _, raw = self.arrived.popleft()
            text = raw.decode("utf-8", "replace").rstrip("\n")
            self.transcript.append("< " + text)
            if self.strict:
                self._bad(text, "unsolicited line")
        if self.eof:
            self.dead = True

    def wait_for(self, answer, timeout=READY_TIMEOUT, allowed=None):
        """Reads up to the line answer; other lines must match allowed in strict mode."""
        deadline = time.monotonic() + timeout
        while True:
            _, line = self.next_line(deadline, answer)
            if line == answer:
                return
            if self.strict and not (allowed and allowed.fullmatch(line)):
                self._bad(line, f"unexpected line before {answer}")

    def handshake(self):
        self.send("uci")
        self.wait_for("uciok", allowed=STRICT_HANDSHAKE)

    def ready(self):
        self.drain()
        self.send("isready")
        self.wait_for("readyok")

    def ping_while_thinking(self):
        """GUIs check on a thinking engine; it must answer at once."""
        self.send("isready")
        self.pending_ready += 1

    def go(self, line, extra=(), timeout=MOVE_TIMEOUT, lead=()):
        """Sends the lead lines and a go line in one write (and any extra lines
        right behind it); returns (move, seconds, raw)."""
        self.drain()
        sent = self.send("\n".join(list(lead) + [line]))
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
            stamp, text = self.next_line(deadline, what)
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
            if self.strict and not STRICT_INFO.fullmatch(text):
                self._bad(text, "unexpected line while thinking")
        return move, elapsed, raw

    def quit(self):
        """Ends the process; returns a fault (kind, text) or None."""
        if self.dead:
            self.kill()
            return None
        try:
            self.drain()
            self.send("quit")
            self.close_input(EXIT_TIMEOUT)
            code = self.wait_exit(EXIT_TIMEOUT)
        except EngineFault as fault:
            self.dead = True
            if fault.kind == "stall":
                return ("stall", f"{self.label} did not exit after quit")
            code = self.exit_code()
        self.dead = True
        self.drain()
        if code != 0:
            return ("crash", f"{self.label} exit status {code} after quit")
        return None

    def kill(self):
        self.dead = True
        super().kill()

    def take_stderr(self):
        """Lines written on standard error since the last call."""
        return self.stderr_text(since_last=True).splitlines()

    def take_malformed(self):
        bad, self.malformed = self.malformed, []
        return bad


class Perft:
    """A perft answer: the count below each root move (when divided) and the total."""

    def __init__(self, counts, nodes, seconds=None):
        self.counts = counts
        self.nodes = nodes
        self.seconds = seconds


def parse_divide(lines, who):
    """A Perft from divide lines ending in "Nodes searched: N"; EngineFault when
    the lines do not end so or do not add up."""
    if not lines or not lines[-1].startswith("Nodes searched: "):
        raise EngineFault("malformed", f"{who}: output does not end with the node count")
    counts = {}
    for line in lines[:-1]:
        found = DIVIDE_LINE.fullmatch(line.strip())
        if found:
            counts[found.group(1)] = int(found.group(2))
    nodes = int(lines[-1].split(": ", 1)[1])
    if counts and sum(counts.values()) != nodes:
        raise EngineFault("malformed", f"{who}: divide lines do not add up to the node count")
    return Perft(counts, nodes)


class Fairy(Engine):
    """fairy-stockfish asked for perft counts and board descriptions."""

    def __init__(self, path, label="fairy-stockfish"):
        super().__init__(label, [path], strict=False)
        self.send("uci")
        self.wait_for("uciok", timeout=REFEREE_TIMEOUT)

    def set_variant(self, variant, chess960):
        self.send(f"setoption name UCI_Variant value {variant}")
        self.send(f"setoption name UCI_Chess960 value {'true' if chess960 else 'false'}")
        self.drain()
        self.send("isready")
        self.wait_for("readyok", timeout=REFEREE_TIMEOUT)

    def perft(self, position, depth, timeout=120.0):
        """A divided Perft of the position ("startpos", "fen ..." with or without moves).
        The time runs from "go perft" to the node count."""
        self.send("position " + position)
        deadline = time.monotonic() + timeout
        # perft runs on the search thread: its last line comes before anything else.
        sent = self.send(f"go perft {depth}")
        lines = []
        while not lines or not lines[-1].startswith("Nodes searched"):
            stamp, line = self.next_line(deadline, "perft result")
            lines.append(line)
        result = parse_divide(lines, self.label)
        result.seconds = stamp - sent
        return result

    def describe(self, timeout=REFEREE_TIMEOUT):
        """(FEN, checking squares) of the current position, from the board display."""
        self.send("d")
        self.send("isready")
        deadline = time.monotonic() + timeout
        fen = checkers = None
        while True:
            _, text = self.next_line(deadline, "board display")
            if text.startswith("Fen: "):
                fen = text[5:].strip()
            elif text.startswith("Checkers:"):
                checkers = text[9:].split()
            elif text == "readyok":
                break
        if fen is None or checkers is None:
            raise EngineFault("malformed", f"{self.label} did not describe the position")
        return fen, checkers


def perft_command(perft, variant, depth, fen, moves=None, divide=True, timeout=120.0):
    """A Perft from orvane-perft's ordinary command line; the time is the one it reports."""
    command = [perft, "--variant", variant] + (["--divide"] if divide else [])
    if moves:
        command += ["--moves", " ".join(moves)]
    command += [str(depth), fen]
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        raise EngineFault("crash", f"orvane-perft failed ({result.returncode}): {result.stderr.strip()}")
    answer = parse_divide(result.stdout.splitlines(), "orvane-perft")
    timed = re.search(r"Time: ([0-9.]+)", result.stderr)
    answer.seconds = float(timed.group(1)) if timed else None
    return answer


class PerftBatch(Process):
    """orvane-perft --batch: one request line, one divided answer. Its standard
    error stays ours, so that a sanitizer report reaches the log."""

    def __init__(self, perft):
        super().__init__([perft, "--batch"], "orvane-perft", stderr="inherit")

    def perft(self, variant, depth, fen, moves=None, timeout=120.0):
        self.send(f"{variant};{depth};{fen};{' '.join(moves or [])}")
        lines = self.read_until(lambda line: line.startswith(("Nodes searched: ", "Error: ")), timeout)
        if lines[-1].startswith("Error: "):
            raise EngineFault("malformed", "orvane-perft: " + lines[-1])
        return parse_divide(lines, "orvane-perft")

    def close(self):
        self.close_input()
        self.wait_exit(10)


def start_fen(perft, variant):
    """The start position of a variant, as the built orvane-perft knows it."""
    result = subprocess.run([perft, "--start-fen", variant], capture_output=True, text=True, timeout=30)
    fen = result.stdout.strip()
    if result.returncode != 0 or not fen:
        raise EngineFault("crash", f"orvane-perft --start-fen {variant} failed: {result.stderr.strip()}")
    return fen
