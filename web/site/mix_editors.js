// The four movement-mix editors of the left panel.
//
// The numbers are never typed: as in the window, only the arrows (the small buttons beside
// each box, or the Up and Down keys while a box has the focus) change them, one step at a
// time, and the module applies the window's rules. A step of the first field also sets the
// others and may enable them, so after every step all editors are read back from the module.
// The approaches, their editors' order, fields, captions and colours are the module's (each
// approach's `editor` in its vocabulary); style.css places them.

import { byId } from './page_elements.js';

/** @typedef {import('./module_calls.js').ModuleCalls} ModuleCalls */

/**
 * @param {string} tag
 * @param {{[name: string]: string | boolean}} attributes true: present, false: absent
 * @param {(Node | string)[]} children
 */
function element(tag, attributes = {}, children = []) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === true) made.setAttribute(name, '');
    else if (value !== false) made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// The relative luminance of a CSS "rgb(r, g, b)" colour, from 0 (black) to 1 (white).
/**
 * @param {string} colour
 */
function luminance(colour) {
  const [r, g, b] = (colour.match(/\d+/g) || []).map((c) => {
    const v = Number(c) / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// One row: the caption, the box (readonly: only the arrows change it) and its two arrows,
// disabled until the module says otherwise. White digits on a light box get a thin dark rim,
// or they are too faint to read well.
/**
 * @param {string} letter
 * @param {EditorField} field
 */
function editorRow(letter, field) {
  const id = `mix-${letter}-${field.key}`;
  const arrow = (/** @type {string} */ suffix) => element('button', {
    type: 'button', id: `${id}-${suffix}`, class: `arrow ${suffix}`, tabindex: '-1',
    'aria-label': `${letter} ${field.caption} ${suffix}`, disabled: true,
  });
  const faint = luminance(field.digits) > 0.9 && luminance(field.box) > 0.2;
  const box = element('input', { type: 'number', id, class: faint ? 'spin faint-digits' : 'spin', readonly: true,
                                 disabled: true });
  box.style.background = field.box;
  box.style.color = field.digits;
  box.style.setProperty('-webkit-text-fill-color', field.digits);
  return element('div', { class: 'mix-row' }, [
    element('label', { for: id }, [field.caption]),
    box,
    element('span', { class: 'arrows' }, [arrow('up'), arrow('down')]),
  ]);
}

// Puts an editor per approach ([{letter, caption, editor}] from the module) into `container`,
// top to bottom as in the window, so that the Tab key and a screen reader meet them as the
// eye does; with the ids the page and its tests use: #mix-X-<field key> (with -up and -down
// arrows) and #mix-X-spaces.
/**
 * @param {HTMLElement} container
 * @param {Approach[]} approaches
 */
export function buildMixEditors(container, approaches) {
  const shown = [...approaches].sort((a, b) => a.editor.row - b.editor.row);
  for (const { letter, caption, editor } of shown) {
    container.append(element('fieldset', { class: 'mix', 'data-approach': letter }, [
      element('legend', {}, [`${caption} (${letter})`]),
      ...editor.fields.map((field) => editorRow(letter, field)),
      element('div', { class: 'mix-row space-row' }, [element('input', {
        type: 'number', id: `mix-${letter}-spaces`, class: 'space', readonly: true, disabled: true,
        'aria-label': `${letter} spaces`,
      })]),
    ]));
  }
}

export class MixEditors {
  // `calls` is the page's ModuleCalls; `approaches` the module's.
  /**
   * @param {ModuleCalls} calls
   * @param {Approach[]} approaches
   */
  constructor(calls, approaches) {
    this.calls = calls;
    /** @type {Map<string, EditorField[]>} */
    this.fields = new Map();  // by letter: the editor's fields, as the module describes them
    for (const { letter, editor } of approaches) {
      this.fields.set(letter, editor.fields);
      for (const field of editor.fields) this.bind(letter, field.key, field.number);
    }
  }

  // `index` is the field's number, as vok_mix_step takes it.
  /**
   * @param {string} letter
   * @param {string} field
   * @param {number} index
   */
  bind(letter, field, index) {
    const input = byId(`mix-${letter}-${field}`, HTMLInputElement);
    input.addEventListener('keydown', (event) => {
      const delta = event.key === 'ArrowUp' ? 1 : event.key === 'ArrowDown' ? -1 : 0;
      if (delta === 0) return;
      // Also stops the browser's own stepping of a number box and scrolling of the page.
      event.preventDefault();
      if (!input.disabled) this.step(letter, index, delta);
    });
    // A wheel over a focused number box would step it in some browsers: only arrows do.
    input.addEventListener('wheel', (event) => event.preventDefault(), { passive: false });
    for (const [suffix, delta] of /** @type {const} */ ([['up', 1], ['down', -1]])) {
      const button = byId(`mix-${letter}-${field}-${suffix}`, HTMLButtonElement);
      button.addEventListener('click', () => {
        if (input.disabled) return;
        this.step(letter, index, delta);
        input.focus();  // as a click on a spin edit's arrow focuses the edit
      });
    }
  }

  /**
   * @param {string} letter
   * @param {number} index
   * @param {number} delta
   */
  step(letter, index, delta) {
    this.calls.number('vok_mix_step', letter, index, delta);
    this.refresh();
  }

  // Reads every editor from the module and shows it: values, which ones are enabled, spaces.
  refresh() {
    for (const mix of this.calls.request('mixes')) {
      const letter = mix.approach;
      const fields = this.fields.get(letter);
      if (!fields) throw new Error(`the module's mixes name ${letter}, which has no editor`);
      for (const { key, number } of fields) {
        const input = byId(`mix-${letter}-${key}`, HTMLInputElement);
        const enabled = mix.enabled[number];
        input.value = String(mix[key]);
        input.disabled = !enabled;
        for (const suffix of ['up', 'down']) byId(`mix-${letter}-${key}-${suffix}`, HTMLButtonElement).disabled = !enabled;
      }
      byId(`mix-${letter}-spaces`, HTMLInputElement).value = String(mix.space);
    }
  }
}
