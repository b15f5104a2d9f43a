// The end-of-run beep, as a short Web Audio tone.
//
// Browsers let a page make sound only after a user gesture, so the AudioContext is created
// (or resumed) in START's click handler through unlock(); a run started by the address
// alone may then stay silent. Audio is a nicety: nothing here ever throws.

/** @type {AudioContext | null} */
let context = null;

export function unlockAudio() {
  try {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!context && AudioContextClass) context = new AudioContextClass();
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  } catch {
    context = null;  // no audio on this machine: the beep stays silent
  }
}

export function beep() {
  try {
    if (!context || context.state !== 'running') return;
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    const now = context.currentTime;
    oscillator.type = 'square';
    oscillator.frequency.value = 880;
    // A soft start and end, so that the tone does not click.
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(0.15, now + 0.01);
    gain.gain.setValueAtTime(0.15, now + 0.14);
    gain.gain.linearRampToValueAtTime(0, now + 0.15);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(now);
    oscillator.stop(now + 0.16);
  } catch {
    // A beep that cannot sound is no error of the run.
  }
}
