// The four movement-mix editors of the left panel.
//
// The numbers are never typed: as in the window, only the arrows (the small buttons beside
// each box, or the Up and Down keys while a box has the focus) change them, one step at a
// time, and the module applies the window's rules. A step of "Strt" also sets "Right" and
// "Exit" and may enable them, so after every step all editors are read back from the module.
// The approaches, their letters and captions are the module's; style.css places them.

const FIELDS = ['straight', 'right', 'exit'];  // field 0, 1, 2 of vok_mix_step
const CAPTIONS = { straight: 'Strt', right: 'Right', exit: 'Exit' };
// The window's editors, top to bottom. The page builds them in this order, so that the Tab
// key and a screen reader meet them as the eye does.
const SHOWN_ORDER = ['E', 'N', 'S', 'W'];
const shownRank = (letter) => (SHOWN_ORDER.includes(letter) ? SHOWN_ORDER.indexOf(letter) : SHOWN_ORDER.length);

function element(tag, attributes = {}, children = []) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === true) made.setAttribute(name, '');
    else if (value !== false) made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// One row: the caption, the box (readonly: only the arrows change it) and its two arrows,
// disabled until the module says otherwise.
function editorRow(letter, field) {
  const id = `mix-${letter}-${field}`;
  const colour = field === 'exit' ? 'exit' : `${letter.toLowerCase()}-${field}`;
  const arrow = (suffix) => element('button', {
    type: 'button', id: `${id}-${suffix}`, class: `arrow ${suffix}`, tabindex: '-1',
    'aria-label': `${letter} ${CAPTIONS[field]} ${suffix}`, disabled: true,
  });
  return element('div', { class: 'mix-row' }, [
    element('label', { for: id }, [CAPTIONS[field]]),
    element('input', { type: 'number', id, class: `spin ${colour}`, readonly: true, disabled: true }),
    element('span', { class: 'arrows' }, [arrow('up'), arrow('down')]),
  ]);
}

// Puts an editor per approach ([{letter, caption}] from the module) into `container`, with
// the ids the page and its tests use: #mix-X-straight, -right, -exit (with -up and -down
// arrows) and #mix-X-spaces.
export function buildMixEditors(container, approaches) {
  const shown = [...approaches].sort((a, b) => shownRank(a.letter) - shownRank(b.letter));
  for (const { letter, caption } of shown) {
    container.append(element('fieldset', { class: 'mix', 'data-approach': letter }, [
      element('legend', {}, [`${caption} (${letter})`]),
      ...FIELDS.map((field) => editorRow(letter, field)),
      element('div', { class: 'mix-row space-row' }, [element('input', {
        type: 'number', id: `mix-${letter}-spaces`, class: 'space', readonly: true, disabled: true,
        'aria-label': `${letter} spaces`,
      })]),
    ]));
  }
}

export class MixEditors {
  // `calls` is the page's ModuleCalls; `approaches` the module's.
  constructor(calls, approaches) {
    this.calls = calls;
    this.state = [];
    for (const { letter } of approaches) {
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
  }

  // Reads every editor from the module and shows it: values, which ones are enabled, spaces.
  refresh() {
    this.state = this.calls.request('mixes');
    for (const mix of this.state) {
      const letter = mix.approach;
      FIELDS.forEach((field, index) => {
        const input = document.getElementById(`mix-${letter}-${field}`);
        const enabled = mix.enabled[index];
        input.value = String(mix[field]);
        input.disabled = !enabled;
        for (const suffix of ['up', 'down']) document.getElementById(`mix-${letter}-${field}-${suffix}`).disabled = !enabled;
      });
      document.getElementById(`mix-${letter}-spaces`).value = String(mix.space);
    }
  }

  // {W: "40/30/20", ...} of what the editors show, as a form gives mixes.
  mixesObject() {
    const result = {};
    for (const m of this.state) result[m.approach] = `${m.straight}/${m.right}/${m.exit}`;
    return result;
  }
}
