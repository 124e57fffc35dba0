// The page's service worker: it keeps one build of the site (the page and every file it
// fetches) so that the game opens and plays with the network off. pack_site.py writes the
// build's version and its files into the line below.
var TANGLOOM_VERSION = null, TANGLOOM_FILES = [];

var CACHE = "tangloom-" + TANGLOOM_VERSION;

// A new build is fetched whole before it can take over. A file whose name carries its content's
// hash and that the build already kept has it comes from that one's cache (or the browser's
// own), not again from the network; the few files without a hash (the page, the manifest, the
// icons beside it) are asked for again.
self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return Promise.all(TANGLOOM_FILES.map(function(name) {
      var hashed = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/.test(name);
      var request = new Request(name, { cache: hashed ? "default" : "no-cache" });
      return caches.match(name).then(function(kept) {
        if (kept && hashed) return cache.put(name, kept);
        return fetch(request).then(function(answer) {
          if (!answer.ok) throw new Error(name + ": " + answer.status);
          return cache.put(name, answer);
        });
      });
    }));
  }));
});

// Taking over waits for the page: it asks at its next launch, before the game starts, so a
// new build never replaces the one a level is being played in.
self.addEventListener("message", function(event) {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf("tangloom-") === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The kept build answers first; anything else goes to the network. The page is found whatever
// its query ("?level=1,3").
self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var page = request.mode === "navigate";
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(page ? "./" : request, { ignoreSearch: page }).then(function(kept) {
      return kept || fetch(request);
    });
  }));
});
