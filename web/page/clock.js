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

  stop() {
    if (this.running) this.remaining[this.running] = this.read(this.running);
    this.running = null;
  }

  // After mover's move: its time is taken, the increment added, the other runs.
  moved(mover) {
    if (this.running === mover) this.stop();
    this.remaining[mover] += this.increment;
    this.start(mover === 'white' ? 'black' : 'white');
  }

  // Milliseconds left for side now (may be below zero once its flag fell).
  read(side) {
    return this.remaining[side] - (this.running === side ? this.now() - this.since : 0);
  }

  toJSON() {
    return {remaining: {white: this.read('white'), black: this.read('black')}};
  }
}
