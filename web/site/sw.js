// The page's offline copy: a service worker that keeps every file of one build of the site
// and serves them when the server cannot be reached.
//
// scripts/build-web.sh writes the line below: the site's files and a hash of them all. A new
// build thus changes this script, which is how a browser learns that there is one: on the
// next visit it installs the new worker, which keeps the new build under a new name and, once
// in charge, deletes the old ones. Whatever the network serves comes first, so a visit with
// the server up always gets the build the server has; the copy is for when it is down, and
// it is always one whole build, never files of two.
'use strict';

// The global scope as a service worker has it (the WebWorker types know only a plain worker).
const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));

/** @type {{hash: string, files: string[]}} */
const BUILD = { hash: 'unbuilt', files: [] };  // written by scripts/build-web.sh

const PREFIX = 'vok-sim-site-';
const CACHE = PREFIX + BUILD.hash;
const SITE = new URL('./', worker.location.href).href;  // where the site lives, this script's folder

worker.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // From the server, not the browser's HTTP cache, which may still hold an older build.
    await cache.addAll(['./', ...BUILD.files].map((file) => new Request(new URL(file, SITE), { cache: 'reload' })));
    await worker.skipWaiting();
  })());
});

worker.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name)));
    await worker.clients.claim();  // the page that installed this worker works offline at once
  })());
});

// A file of the kept build: the page under any query (the query is the run's link), any other
// file by its address alone.
/**
 * @param {Request} request
 * @returns {Promise<Response | undefined>}
 */
async function kept(request) {
  const cache = await caches.open(CACHE);
  const found = await cache.match(request, { ignoreSearch: true });
  if (found || request.mode !== 'navigate') return found;
  return cache.match(new URL('./', SITE).href);
}

worker.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SITE)) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (error) {
      const found = await kept(request);
      if (found) return found;
      throw error;
    }
  })());
});
