// A request of vok_call as JSON text, holding only what a script's plain values say.
//
// The module reads and refuses everything, but it can judge only what reaches it, and
// JSON.stringify would hand it something else than the script gave: it calls toJSON, reads a
// Map as {}, an object's inherited keys not at all, and throws a bare TypeError for a circle or
// a boxed BigInt. So this walks the values itself: texts, numbers, booleans, null, arrays and
// plain objects (their own enumerable keys) go as JSON, an undefined entry of an object is left
// out as JSON.stringify leaves it; anything else goes as {"\u0000js": {type, text}}, which the
// module refuses by that type, naming the parameter (web/README.md).

const UNSENT = '\u0000js';

// How deep the walk goes: far past any request's own nesting, and short of both the module's
// reader limit and the browser's stack, so that a value nested thousands deep is refused
// naming its option instead of ending in a bare RangeError.
const DEEPEST = 32;

// The types of the values that wrap a primitive: Object(5n), new Number(5).
const BOXED = new Set(['BigInt', 'Number', 'String', 'Boolean', 'Symbol']);

/**
 * @param {string} type
 * @param {string} text
 */
function unsent(type, text) {
  return JSON.stringify({ [UNSENT]: { type, text } });
}

/**
 * @param {string} type
 */
function article(type) {
  return /^[aeiou]/i.test(type) ? `an ${type}` : `a ${type}`;
}

// 'array', 'object', or the type of a value that is neither plain array nor plain object.
/**
 * @param {object} value
 * @returns {string}
 */
function kindOf(value) {
  const prototype = Object.getPrototypeOf(value);
  if (Array.isArray(value)) return prototype === Array.prototype ? 'array' : 'array of a class of its own';
  if (prototype === Object.prototype || prototype === null) return 'object';
  const tag = Object.prototype.toString.call(value).slice('[object '.length, -1);
  if (BOXED.has(tag)) return `${tag} object`;
  return tag === 'Object' ? 'object with a prototype of its own' : tag;
}

// `open`: the objects this value is inside of, to find one that holds itself.
/**
 * @param {unknown} value
 * @param {object[]} open
 * @returns {string}
 */
function jsonOf(value, open) {
  switch (typeof value) {
    case 'string':
    case 'boolean':
      return JSON.stringify(value);
    case 'number':
      return Number.isFinite(value) ? JSON.stringify(value) : unsent('number', String(value));
    case 'bigint':
      return unsent('bigint', String(value));
    case 'function':
      return unsent('function', 'a function');
    case 'symbol':
      return value === UNREAD ? UNREADABLE : unsent('symbol', String(value));
    default:
      break;
  }
  if (typeof value !== 'object' || value === null) return 'null';  // undefined or null: no value
  if (open.includes(value)) return unsent('circular object', 'an object that holds itself');
  if (open.length >= DEEPEST) return unsent('value nested too deeply', `a value nested more than ${DEEPEST} deep`);
  let kind, names;
  try {
    kind = kindOf(value);
    names = kind === 'object' ? Object.keys(value) : [];
  } catch {
    return UNREADABLE;  // a Proxy whose traps throw
  }
  if (kind !== 'array' && kind !== 'object') return unsent(kind, article(kind));
  open.push(value);
  const entries = [];
  try {
    if (kind === 'array' && Array.isArray(value)) {
      for (let i = 0; i < value.length; i += 1) entries.push(jsonOf(read(value, i), open));
      return `[${entries.join(',')}]`;
    }
    for (const name of names) {
      const entry = read(value, name);
      if (entry !== undefined) entries.push(`${JSON.stringify(name)}:${jsonOf(entry, open)}`);
    }
    return `{${entries.join(',')}}`;
  } finally {
    open.pop();
  }
}

const UNREADABLE = unsent('value that cannot be read', 'a value that cannot be read');
const UNREAD = Symbol('unread');

// An entry whose getter throws is a value the module refuses, not a crash of the page.
/**
 * @param {object} holder
 * @param {string | number} name
 * @returns {unknown}
 */
function read(holder, name) {
  try {
    return Reflect.get(holder, name);
  } catch {
    return UNREAD;
  }
}

// The JSON text of `request`, a plain object made by the page whose fields may hold a script's values.
/**
 * @param {{call: string}} request
 */
export function requestText(request) {
  return jsonOf(request, []);
}
