// A run as a web address: the page hands its query's (name, value) pairs to the module,
// which reads them (web/link_names.h says which names it takes), and the Link button writes
// the pairs the module gives for the current run back into an address.
//
//   ?seed=48213377&W=60/20/13&S=40/30/20&speed=0&stopAtFrame=500&pauseAtFrame=120&start

// The (name, value) pairs of a query such as "?seed=1&start", in their order.
/**
 * @param {string} search
 * @returns {LinkPairs}
 */
export function addressPairs(search) {
  return Array.from(new URLSearchParams(search));
}

// Encoded for an address, a mix's slashes left readable.
/**
 * @param {string} text
 */
function encoded(text) {
  return encodeURIComponent(text).replace(/%2F/g, '/');
}

// This page's address with the pairs as its query.
/**
 * @param {string} pageAddress
 * @param {LinkPairs} pairs
 */
export function linkOf(pageAddress, pairs) {
  const query = pairs.map(([name, value]) => `${encoded(name)}=${encoded(value)}`).join('&');
  return pageAddress + (query ? '?' + query : '');
}
