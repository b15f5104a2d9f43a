// Saves what the page made as a file in the browser's downloads.

/**
 * @param {string} fileName
 * @param {string | Blob} content
 * @param {string} type its media type
 */
export function save(fileName, content, type) {
  const blob = content instanceof Blob ? content : new Blob([content], { type });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Some browsers read the file after click() returns: the address stays valid a while.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
