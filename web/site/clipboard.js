// Copies a line of text, the way a user would: through the Clipboard API where the browser
// offers it (a secure context such as localhost or https), else by selecting the element
// that shows the text and asking for a copy. Never throws: it resolves to a message that
// says what happened, for the page to show.

// Selects the text of `element`, so that the user can at least copy it by hand.
/**
 * @param {Node | null} element
 * @returns {boolean} whether it is selected
 */
function selectText(element) {
  const selection = window.getSelection && window.getSelection();
  if (!selection || !element) return false;
  const range = document.createRange();
  range.selectNodeContents(element);
  selection.removeAllRanges();
  selection.addRange(range);
  return true;
}

/**
 * @param {string} text
 * @param {Node | null} element where the page shows `text`
 * @returns {Promise<string>} what happened, for the page to show
 */
export async function copyText(text, element) {
  try {
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      await navigator.clipboard.writeText(text);
      return 'Copied.';
    }
  } catch {
    // Permission refused or no focus: try the old way below.
  }
  try {
    if (selectText(element) && document.execCommand && document.execCommand('copy')) {
      return 'Copied.';
    }
  } catch {
    // Nothing more to try.
  }
  try {
    selectText(element);
  } catch {
    // The text is still shown; the message below says what to do.
  }
  return 'Could not copy: the text is selected, copy it with Ctrl+C.';
}
