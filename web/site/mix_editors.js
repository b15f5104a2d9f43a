// The four movement-mix editors of the left panel.
//
// The numbers are never typed: as in the window, only the arrows (the small buttons beside
// each box, or the Up and Down keys while a box has the focus) change them, one step at a
// time, and the module applies the window's rules. A step of the first field also sets the
// others and may enable them, so after every step all editors are read back from the module.
// The approaches, their editors' order, fields, captions and colours are the module's (each
// approach's `editor` in its vocabulary); style.css places them.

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
function editorRow(letter, field) {
  const id = `mix-${letter}-${field.key}`;
  const arrow = (suffix) => element('button', {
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
  constructor(calls, approaches) {
    this.calls = calls;
    this.state = [];
    this.fields = {};  // by letter: the editor's fields, as the module describes them
    for (const { letter, editor } of approaches) {
      this.fields[letter] = editor.fields;
      for (const field of editor.fields) this.bind(letter, field.key, field.number);
    }
  }

  // `index` is the field's number, as vok_mix_step takes it.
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
      for (const { key, number } of this.fields[letter]) {
        const input = document.getElementById(`mix-${letter}-${key}`);
        const enabled = mix.enabled[number];
        input.value = String(mix[key]);
        input.disabled = !enabled;
        for (const suffix of ['up', 'down']) document.getElementById(`mix-${letter}-${key}-${suffix}`).disabled = !enabled;
      }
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
