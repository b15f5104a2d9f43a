// Collects every uncaught error and unhandled promise rejection of the page.
//
// This is a classic script loaded first in <head>, so that window.vokErrors exists before
// anything else can fail: tests and curious users read it to learn what went wrong, and the
// latest message also shows on the page in <p id="error">. That element does not exist yet
// while <head> is parsed, so a message that comes early waits until the document is ready.
'use strict';

window.vokErrors = [];

(function () {
  /** @type {string | null} */
  let pending = null;  // the latest message while #error does not exist yet

  // Shows one line in #error. textContent only: a message may quote the URL or the module.
  /**
   * @param {string} line
   */
  function show(line) {
    const box = document.getElementById('error');
    if (box) {
      box.textContent = line;
    } else {
      pending = line;
    }
  }

  /**
   * @param {unknown} reason
   * @returns {string}
   */
  function describe(reason) {
    if (reason instanceof Error) return reason.message || String(reason);
    try {
      return typeof reason === 'string' ? reason : String(reason);
    } catch {
      return 'an error that cannot be shown as text';
    }
  }

  // Exposed for page.js, so that errors the page catches itself are recorded the same way.
  window.vokReportError = function (/** @type {unknown} */ reason) {
    const line = describe(reason);
    window.vokErrors.push(line);
    show(line);
  };

  window.addEventListener('error', function (event) {
    // A resource that fails to load (an <img>, a <script>) also fires 'error', on the element;
    // only the capture phase would see it here, and this listener does not capture.
    window.vokReportError(event.error !== undefined && event.error !== null ? event.error : event.message);
  });

  window.addEventListener('unhandledrejection', function (event) {
    window.vokReportError(event.reason);
  });

  document.addEventListener('DOMContentLoaded', function () {
    if (pending !== null) show(pending);
    pending = null;
  });
})();
