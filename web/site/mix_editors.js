// The four movement-mix editors of the left panel.
//
// The numbers are never typed: as in the window, only the arrows (the small buttons beside
// each box, or the Up and Down keys while a box has the focus) change them, one step at a
// time, and the module applies the window's rules. A step of "Strt" also sets "Right" and
// "Exit" and may enable them, so after every step all editors are read back from the module.

import { APPROACHES } from './mixes.js';

const FIELDS = ['straight', 'right', 'exit'];  // field 0, 1, 2 of vok_mix_step
const CAPTIONS = { straight: 'Strt', right: 'Right', exit: 'Exit' };
const START_UP = { straight: '40', right: '30', exit: '20', spaces: '10' };  // until the module says
// The groups top to bottom, as in the window, with their legends.
const GROUPS = [
  ['E', 'From the right (E)'], ['N', 'From the top (N)'], ['S', 'From below (S)'], ['W', 'From the left (W)'],
];

function element(tag, attributes = {}, children = []) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === true) made.setAttribute(name, '');
    else if (value !== false) made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// One row: the caption, the box (readonly: only the arrows change it) and its two arrows.
// At start-up only Straight is enabled; the module's state then decides.
function editorRow(letter, field) {
  const id = `mix-${letter}-${field}`;
  const disabled = field !== 'straight';
  const colour = field === 'exit' ? 'exit' : `${letter.toLowerCase()}-${field}`;
  const arrow = (suffix) => element('button', {
    type: 'button', id: `${id}-${suffix}`, class: `arrow ${suffix}`, tabindex: '-1',
    'aria-label': `${letter} ${CAPTIONS[field]} ${suffix}`, disabled,
  });
  return element('div', { class: 'mix-row' }, [
    element('label', { for: id }, [CAPTIONS[field]]),
    element('input', { type: 'number', id, class: `spin ${colour}`, readonly: true, disabled, value: START_UP[field] }),
    element('span', { class: 'arrows' }, [arrow('up'), arrow('down')]),
  ]);
}

// Puts the four editors into `container`, with the ids the page and its tests use:
// #mix-X-straight, -right, -exit (with -up and -down arrows) and #mix-X-spaces.
export function buildMixEditors(container) {
  for (const [letter, legend] of GROUPS) {
    container.append(element('fieldset', { class: 'mix', 'data-approach': letter }, [
      element('legend', {}, [legend]),
      ...FIELDS.map((field) => editorRow(letter, field)),
      element('div', { class: 'mix-row space-row' }, [element('input', {
        type: 'number', id: `mix-${letter}-spaces`, class: 'space', readonly: true, disabled: true,
        value: START_UP.spaces, 'aria-label': `${letter} spaces`,
      })]),
    ]));
  }
}

export class MixEditors {
  // `calls` is the page's ModuleCalls; `onChange` runs after every step (e.g. to refresh a link).
  constructor(calls, onChange = () => {}) {
    this.calls = calls;
    this.onChange = onChange;
    this.state = [];
    for (const letter of APPROACHES) {
      FIELDS.forEach((field, index) => this.bind(letter, field, index));
    }
  }

  bind(letter, field, index) {
    const input = document.getElementById(`mix-${letter}-${field}`);
    input.addEventListener('keydown', (event) => {
      const delta = event.key === 'ArrowUp' ? 1 : event.key === 'ArrowDown' ? -1 : 0;
      if (delta === 0) return;
      // Also stops the browser's own stepping of a number box and scrolling of the page.
      event.preventDefault();
      if (!input.disabled) this.step(letter, index, delta);
    });
    // A wheel over a focused number box would step it in some browsers: only arrows do.
    input.addEventListener('wheel', (event) => event.preventDefault(), { passive: false });
    for (const [suffix, delta] of [['up', 1], ['down', -1]]) {
      const button = document.getElementById(`mix-${letter}-${field}-${suffix}`);
      button.addEventListener('click', () => {
        if (input.disabled) return;
        this.step(letter, index, delta);
        input.focus();  // as a click on a spin edit's arrow focuses the edit
      });
    }
  }

  step(letter, index, delta) {
    this.calls.number('vok_mix_step', letter, index, delta);
    this.refresh();
    this.onChange();
  }

  // Reads every editor from the module and shows it: values, which ones are enabled, spaces.
  refresh() {
    this.state = JSON.parse(this.calls.string('vok_mix_state'));
    for (const mix of this.state) {
      const letter = mix.approach;
      FIELDS.forEach((field, index) => {
        const input = document.getElementById(`mix-${letter}-${field}`);
        if (!input) return;
        const enabled = Boolean(mix.enabled && mix.enabled[index]);
        input.value = String(mix[field]);
        input.disabled = !enabled;
        for (const suffix of ['up', 'down']) {
          const button = document.getElementById(`mix-${letter}-${field}-${suffix}`);
          if (button) button.disabled = !enabled;
        }
      });
      const spaces = document.getElementById(`mix-${letter}-spaces`);
      if (spaces) {
        spaces.value = String(mix.space);
        spaces.disabled = true;  // it shows the rest, it is never edited
      }
    }
  }

  // The module's mixes string of what the editors show: "W=40/30/20 S=... E=... N=...".
  mixesText() {
    return this.state.map((m) => `${m.approach}=${m.straight}/${m.right}/${m.exit}`).join(' ');
  }

  // {W: "40/30/20", ...} of what the editors show.
  mixesObject() {
    const result = {};
    for (const m of this.state) result[m.approach] = `${m.straight}/${m.right}/${m.exit}`;
    return result;
  }
}
