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

// The page under each of its addresses: the folder itself or index.html,
// with or without a query (which carries a game or presets, no other file).
const PAGE = new URL('./', self.location).href;
function isPage(url) {
  return url.href.split(/[?#]/)[0] === PAGE || url.href.split(/[?#]/)[0] === `${PAGE}index.html`;
}

// The site's own files from the cache, anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(isPage(url) ? PAGE : request, {ignoreSearch: true});
    return kept || fetch(request);
  }));
});
