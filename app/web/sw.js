// The game's service worker: every file of one build kept in a cache named after the build's content
// hash, so the game starts with no network once it has been loaded. Files are answered from that cache
// alone, so a page never mixes two builds. A new build (a new sw.js, found when the page is next opened)
// fills its own cache, takes over and deletes the older builds' caches; the page's saved progress lives
// in its storage, which no cache holds and this never touches.
// The build's packaging step fills in the two lines below.
const CACHE = 'snacksprint-@BUILD_HASH@';
const FILES = @BUILD_FILES@;

self.addEventListener('install', (event) => {
  // Revalidated with the host, so a file the browser still holds from an older build never lands in this
  // cache, while one it has just loaded costs only the host's "not modified".
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('snacksprint-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
