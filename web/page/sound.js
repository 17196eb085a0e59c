// The page's sounds, made with Web Audio (no sound files to fetch or cache):
// a move, a capture, a check, the end of a game and low time. The switch is
// kept in local storage, so a muted page stays muted on the next visit.

const KEY = 'orvane-sound';

// Each sound as tones: [frequency in Hz, start in s, length in s].
const SOUNDS = {
  move: [[520, 0, 0.07]],
  capture: [[330, 0, 0.05], [250, 0.05, 0.08]],
  check: [[880, 0, 0.08], [660, 0.09, 0.1]],
  end: [[523, 0, 0.12], [659, 0.12, 0.12], [784, 0.24, 0.2]],
  low: [[1000, 0, 0.05]],
};

let context = null;

export function soundOn() {
  try {
    return localStorage.getItem(KEY) !== 'off';
  } catch {
    return true;
  }
}

export function setSound(on) {
  try {
    localStorage.setItem(KEY, on ? 'on' : 'off');
  } catch {
    // Without storage the switch holds for this visit only.
  }
}

// Plays a sound when the switch is on; browsers allow audio only after the
// player has touched the page, which a game always starts with.
export function play(name) {
  if (!soundOn() || !window.AudioContext) return;
  try {
    context = context || new AudioContext();
    const start = context.currentTime;
    for (const [frequency, at, length] of SOUNDS[name]) {
      const tone = context.createOscillator();
      const volume = context.createGain();
      tone.frequency.value = frequency;
      volume.gain.setValueAtTime(0.12, start + at);
      volume.gain.exponentialRampToValueAtTime(0.001, start + at + length);
      tone.connect(volume).connect(context.destination);
      tone.start(start + at);
      tone.stop(start + at + length);
    }
  } catch {
    // A page without audio plays on silently.
  }
}
