// The page's elements by their id or selector, as the kind of element the scripts take them
// for: a page whose markup lacks one fails at once, naming it, rather than later on a null.

/**
 * @template {Element} T
 * @param {Element | null} found
 * @param {new (...args: never[]) => T} kind
 * @param {string} what how the script looked for it
 * @returns {T}
 */
function checked(found, kind, what) {
  if (!(found instanceof kind)) throw new Error(`the page has no ${kind.name} ${what}`);
  return found;
}

/**
 * @template {Element} T
 * @param {string} id
 * @param {new (...args: never[]) => T} kind such as HTMLInputElement
 * @returns {T}
 */
export function byId(id, kind) {
  return checked(document.getElementById(id), kind, `#${id}`);
}

/**
 * @template {Element} T
 * @param {string} selector
 * @param {new (...args: never[]) => T} kind such as HTMLInputElement
 * @returns {T}
 */
export function bySelector(selector, kind) {
  return checked(document.querySelector(selector), kind, selector);
}
