// The site's files kept for visits without the network: each request is answered from
// the cache of this build (named after it), the network only for what it does not hold.
// A new build's worker fills its own cache, takes over and removes the older caches.
const cacheName = '@CACHE_NAME@';
const files = [@SITE_FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(cacheName)
    .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('cardomat-') &&
      name !== cacheName).map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's address carries its words: any address of the page is the page.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
    .then(cache => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then(found => found || fetch(request)));
});
