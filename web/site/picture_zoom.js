// The picture at its own size on a screen too narrow for it: style.css scales it to the
// screen's width, where its texts are too small to read. A tap on it, a spread of two fingers
// or the Full size button shows it at its 800 pixels over the whole screen, panned by
// scrolling within it; a tap, a pinch, Fit or Escape puts it back.

import { byId, bySelector } from './page_elements.js';

const frame = bySelector('.picture-frame', HTMLElement);
const canvas = byId('picture', HTMLCanvasElement);
const button = byId('picture-size', HTMLButtonElement);

const enlarged = () => frame.classList.contains('enlarged');
const scaledDown = () => canvas.getBoundingClientRect().width + 0.5 < canvas.width;

/**
 * @param {boolean} large
 */
function show(large) {
  if (large === enlarged() || (large && !scaledDown())) return;
  frame.classList.toggle('enlarged', large);
  button.textContent = large ? 'Fit' : 'Full size';
  button.setAttribute('aria-pressed', String(large));
  if (large) {  // its centre in the middle of the screen, to pan from there
    frame.scrollLeft = (frame.scrollWidth - frame.clientWidth) / 2;
    frame.scrollTop = (frame.scrollHeight - frame.clientHeight) / 2;
  }
}

button.addEventListener('click', () => show(!enlarged()));
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && enlarged()) show(false);
});

// Two fingers on the picture: apart by a quarter more enlarges it, closer by a fifth fits it.
// A tap is a touch or click that ends where it began, with no second finger meanwhile.
/** @type {Map<number, {x: number, y: number, startX: number, startY: number}>} */
const fingers = new Map();
/** @type {number | null} */
let spread = null;
let moved = false;
const distance = () => {
  const [a, b] = [...fingers.values()];
  return Math.hypot(a.x - b.x, a.y - b.y);
};

canvas.addEventListener('pointerdown', (event) => {
  fingers.set(event.pointerId, { x: event.clientX, y: event.clientY, startX: event.clientX, startY: event.clientY });
  moved = fingers.size > 1;
  spread = fingers.size === 2 ? distance() : null;
});
canvas.addEventListener('pointermove', (event) => {
  const finger = fingers.get(event.pointerId);
  if (!finger) return;
  finger.x = event.clientX;
  finger.y = event.clientY;
  if (Math.hypot(finger.x - finger.startX, finger.y - finger.startY) > 10) moved = true;
  if (spread && fingers.size === 2) {
    const ratio = distance() / spread;
    if (ratio > 1.25 && !enlarged()) show(true);
    if (ratio < 0.8 && enlarged()) show(false);
  }
});
const lift = (/** @type {PointerEvent} */ event) => {
  const tap = fingers.size === 1 && fingers.has(event.pointerId) && !moved && event.type === 'pointerup';
  fingers.delete(event.pointerId);
  if (fingers.size < 2) spread = null;
  if (tap) show(!enlarged());
};
canvas.addEventListener('pointerup', lift);
canvas.addEventListener('pointercancel', lift);
