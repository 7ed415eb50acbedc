// The worker that keeps the browser build for offline play. It holds one whole build per
// cache, named after the build's version: a new build is fetched whole and checked against the
// digests below before it is used, and an open game keeps the build it started with.
'use strict';
// Filled in by the build: its version and each file's SHA-256 and type.
const BUILD = /*build*/{"version": "dev", "files": {}}/*build*/;
const CACHE = 'zirka-' + BUILD.version;
const NAMES = Object.keys(BUILD.files);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file from the server, refused unless its bytes are this build's: first the browser's
// copy if the server says it is current (no second download on a first visit), else a fresh one
// (the server's dates can be wrong).
async function fetchChecked(name) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(name, { cache });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
    if (digest === BUILD.files[name].sha256) {
      return new Response(bytes, { headers: { 'Content-Type': BUILD.files[name].type } });
    }
  }
  throw new Error(`${name} is not this build's (the server has another)`);
}

self.addEventListener('install', (event) => {
  // All files or none: a failed install stores nothing, and the old build stays in use.
  event.waitUntil((async () => {
    const responses = await Promise.all(NAMES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(NAMES.map((name, i) => cache.put(name, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  // The earlier builds' caches: no page uses them once this worker is active.
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('zirka-') && key !== CACHE) await caches.delete(key);
    }
  })());
});

// The build's files (the page at any address of its folder, with any query) from the cache;
// anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' || request.mode === 'navigate') name = 'index.html';
  if (!BUILD.files[name]) return;
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then((cache) => cache.match(name));
    return cached || fetch(request);
  })());
});
