// The service worker of the site: it keeps every file of the site in a cache
// named after the build, so that the page loads and plays with the network
// gone. The build writes the file list and the version over SITE below.
const SITE = {version: 'unbuilt', files: []};
const CACHE = `orvane-${SITE.version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE.files)).then(() => self.skipWaiting()));
});

// A new build's worker drops the caches of older builds and takes over the open pages.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('orvane-') && key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache (the page's address may carry a game
// in its query, which names no other file), anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, {ignoreSearch: true});
    return kept || fetch(request);
  }));
});
