// The page's service worker: the page, the program and its data are kept at
// install, the music as it is played, all in one cache named by the build
// (build_web writes the name in), so a new build replaces the old cleanly
// and a page loaded once starts and plays with the network off.
'use strict';
const kBuild = '@BUILD@';
const kCache = 'skyrend-' + kBuild;
const kPrefix = 'skyrend-';
const kPage = ['./', 'index.html', 'touch.js', 'skyrend.js', 'skyrend.wasm', 'skyrend.data',
               'manifest.webmanifest', 'icons/icon-128.png', 'icons/icon-256.png',
               'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kPage))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Music is kept once heard; the tests' replays and anything else pass by.
const isMusic = (url) => /\/music\/[^/]+\.(opus|ogg)$/.test(url.pathname);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const page = request.mode === 'navigate';
  const inScope = new URL('./', location.href).pathname;
  const name = url.pathname.startsWith(inScope) ? url.pathname.slice(inScope.length) : null;
  if (!page && !isMusic(url) && !kPage.includes(name)) return;
  event.respondWith(caches.open(kCache).then((cache) =>
    // The page with any query (?manual) is the same page.
    cache.match(page ? './' : request).then((kept) => kept || fetch(request).then((response) => {
      if (response.ok && isMusic(url)) cache.put(request, response.clone());
      return response;
    }))));
});
