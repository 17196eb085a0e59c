// The two clocks of a game with a time control. Only the side to move runs;
// a move stops the mover's clock, adds the increment and starts the other.
// now() gives milliseconds (performance.now on the page).
export class GameClock {
  // control: {minutes, increment} (increment in seconds); state: a saved
  // toJSON() to go on from, whose running clock starts again on start().
  constructor(control, now, state = null) {
    this.now = now;
    this.increment = control.increment * 1000;
    this.remaining = state ? {...state.remaining} : {white: control.minutes * 60_000, black: control.minutes * 60_000};
    this.running = null;
    this.since = 0;
  }

  // Starts side's clock (stopping the other).
  start(side) {
    this.stop();
    this.running = side;
    this.since = this.now();
  }

  // Stops the running clock as it read at the moment at.
  stop(at = this.now()) {
    if (this.running) this.remaining[this.running] = this.read(this.running, at);
    this.running = null;
  }

  // Whether mover's flag still stood at the moment at (its move's moment).
  inTime(mover, at = this.now()) {
    return this.read(mover, at) > 0;
  }

  // After mover's move made at the moment at: its time is taken up to then,
  // the increment added, and the other side's clock runs from now. A move
  // made after the flag fell is the caller's to refuse (inTime).
  moved(mover, at = this.now()) {
    if (this.running === mover) this.stop(at);
    this.remaining[mover] += this.increment;
    this.start(mover === 'white' ? 'black' : 'white');
  }

  // Milliseconds left for side at the moment at (below zero once its flag fell).
  read(side, at = this.now()) {
    return this.remaining[side] - (this.running === side ? at - this.since : 0);
  }

  toJSON() {
    return {remaining: {white: this.read('white'), black: this.read('black')}};
  }
}
