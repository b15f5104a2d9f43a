// The speed bar of the right panel: vertical, its top "Max" (the least time of a frame,
// the input's `min`) and its bottom "Min", as the window's scroll bar.
//
// Browsers disagree on vertical range inputs: WebKitGTK ignores `writing-mode` on them, and
// the engines step a vertical one in opposite directions with the arrow keys. So the input
// lies on its side by a rotation (style.css) and takes neither pointer nor key from the
// browser: the handlers here move it, the same way everywhere. Up, Right and Page Up go
// toward Max, as in the window; Home is Max, End is Min. The input stays what assistive
// technology and the tests read: its value is the time of a frame in ms.

// The window's bar has no page step; a slider in a browser is expected to take Page Up and
// Page Down, so they move it by this many ms.
const PAGE_STEP = 10;

export class SpeedBar {
  // `input` is the range, inside `track` (the area that takes the pointer); `onChange(ms)`
  // is called for every move a user makes.
  /**
   * @param {HTMLInputElement} input
   * @param {HTMLElement} track
   * @param {(ms: number) => void} onChange
   */
  constructor(input, track, onChange) {
    this.input = input;
    this.track = track;
    this.onChange = onChange;
    /** @type {number | null} */
    this.dragging = null;  // the pointer that drags the bar, while one does
    input.addEventListener('keydown', (event) => this.key(event));
    // A change made without the keys or the pointer here (assistive technology, a script).
    input.addEventListener('input', () => this.moved(Number(input.value)));
    track.addEventListener('pointerdown', (event) => this.press(event));
    track.addEventListener('pointermove', (event) => this.drag(event));
    for (const type of /** @type {const} */ (['pointerup', 'pointercancel', 'lostpointercapture'])) {
      track.addEventListener(type, (event) => this.release(event));
    }
  }

  get top() { return Number(this.input.min); }
  get bottom() { return Number(this.input.max); }

  // Shows `ms` without telling anyone (the page sets the bar from the module or the link).
  /**
   * @param {number | string} ms
   */
  show(ms) {
    this.input.value = String(ms);
    const shown = Number(this.input.value);  // the input clamps it to its range
    const end = shown === this.top ? ' (Max)' : shown === this.bottom ? ' (Min)' : '';
    this.input.setAttribute('aria-valuetext', `${shown} ms a frame${end}`);
  }

  /**
   * @param {number} ms
   */
  moved(ms) {
    this.show(ms);
    this.onChange(Number(this.input.value));
  }

  /**
   * @param {KeyboardEvent} event
   */
  key(event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const now = Number(this.input.value);
    const to = new Map([
      ['ArrowUp', now - 1], ['ArrowRight', now - 1], ['ArrowDown', now + 1], ['ArrowLeft', now + 1],
      ['PageUp', now - PAGE_STEP], ['PageDown', now + PAGE_STEP], ['Home', this.top], ['End', this.bottom],
    ]).get(event.key);
    if (to === undefined) return;
    event.preventDefault();  // no step of the browser's own, no scrolling of the page
    this.moved(to);
  }

  // The value under a pointer at `clientY`: the thumb's centre follows the pointer, and
  // the thumb is about as long as the bar is wide.
  /**
   * @param {number} clientY
   */
  valueAt(clientY) {
    const box = this.input.getBoundingClientRect();  // after the rotation: tall and narrow
    const thumb = Math.min(box.width, box.height / 2);
    const share = (clientY - box.top - thumb / 2) / Math.max(1, box.height - thumb);
    const clamped = Math.min(1, Math.max(0, share));
    return Math.round(this.top + clamped * (this.bottom - this.top));
  }

  /**
   * @param {PointerEvent} event
   */
  press(event) {
    if (event.button !== 0 || this.input.disabled) return;
    event.preventDefault();  // no text selection, no focus change of the browser's own
    this.input.focus({ preventScroll: true });
    this.dragging = event.pointerId;
    try {
      this.track.setPointerCapture(event.pointerId);
    } catch {
      // A pointer the browser no longer knows: the drag ends with its pointerup anyway.
    }
    this.moved(this.valueAt(event.clientY));
  }

  /**
   * @param {PointerEvent} event
   */
  drag(event) {
    if (event.pointerId !== this.dragging) return;
    this.moved(this.valueAt(event.clientY));
  }

  /**
   * @param {PointerEvent} event
   */
  release(event) {
    if (event.pointerId === this.dragging) this.dragging = null;
  }
}
