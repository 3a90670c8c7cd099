// The service worker: keeps every file of this build in a cache named after the build's version,
// so the game starts without a network once it has been loaded, and a new build replaces the old
// cache as a whole.
importScripts("assets.js");
const CACHE = "tessaly-" + self.TESSALY_ASSETS.version;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(
        // "no-cache": asked again of the server, which answers 304 for what the page has
        // just loaded, so a first visit downloads each file once.
        self.TESSALY_ASSETS.files.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith("tessaly-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// A theme's own sheet of pictures (art/atlas-dark.webp, ...) is not fetched ahead: only a page
// that draws in that theme asks for it, and from then on it is kept with this build's files.
const THEME_SHEET = /\/art\/atlas-(?!more\.)[a-z]+\.(webp|png)$/;

// Cache first for this build's files; anything else goes to the network. The page is kept once,
// as its folder ("./"), which index.html is too.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin)
    return;
  const key = url.pathname.endsWith("/index.html") ? new URL("./", url).href : request;
  const keep = THEME_SHEET.test(url.pathname);
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(request).then((r) => {
        if (keep && r.ok)
          cache.put(request, r.clone());
        return r;
      }))));
});
