// Keeps this build of the site for use without a network. The build writes the cache's name
// (carrying a hash of every file) and the list of files into the two lines below, so a new
// build installs a cache of its own and removes the old one once no page uses it: a page is
// always served by one build, never by parts of two.
'use strict';

const CACHE = 'walschaerts-BUILD_HASH';
const FILES = BUILD_FILES;
const PREFIX = 'walschaerts-';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

// The site's own files from this build's cache, the rest (and anything missing) from the
// network; the folder itself is its index.html.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const key = url.pathname.endsWith('/') ? new URL('index.html', url).href : url.href;
    const kept = await cache.match(key, { ignoreSearch: true });
    return kept || fetch(request);
  }));
});
