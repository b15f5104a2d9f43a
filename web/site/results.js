// What a finished run leaves on the page: its figures as a table of selectable text, and
// the vok-sim command that plays the very same run again.

// "-" for a figure the run has no value for; numbers as they are, without float noise.
/**
 * @param {unknown} value
 */
export function formatNumber(value) {
  if (value === null || value === undefined) return '-';
  if (typeof value !== 'number') return String(value);
  if (!Number.isFinite(value)) return String(value);
  if (Number.isInteger(value)) return String(value);
  return String(Number(value.toPrecision(6)));
}

// Fills table#figures from the module's [{name, value, unit}].
/**
 * @param {HTMLTableElement} table
 * @param {RunFigure[]} figures
 */
export function showFigures(table, figures) {
  const body = table.tBodies[0] || table.appendChild(document.createElement('tbody'));
  const rows = figures.map((figure) => {
    const row = document.createElement('tr');
    for (const text of [figure.name, formatNumber(figure.value), figure.unit ?? '']) {
      const cell = document.createElement('td');
      cell.textContent = String(text);
      row.appendChild(cell);
    }
    return row;
  });
  body.replaceChildren(...rows);
  table.classList.toggle('filled', rows.length > 0);
}

/**
 * @param {HTMLTableElement} table
 */
export function clearFigures(table) {
  showFigures(table, []);
}
