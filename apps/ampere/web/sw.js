// The page's service worker: keeps one build of the game (page, module, packed assets, font,
// icons) in one cache named after the build, so a visit with no network starts the game.
// scripts/web writes the build's name and each file's SHA-256 below. A new build is a new
// worker: it fills its own cache beside the old one and refuses a file whose hash is not its
// build's (the install fails and is tried again on a later visit), so a cache never mixes
// builds; once it takes over, the old build's cache goes.
"use strict";
const kBuild = "@AMPERE_BUILD@";
const kFiles = JSON.parse('@AMPERE_FILES@');  // path -> SHA-256 (hex); the page's own is checked by its build name
const kCache = "ampere-" + kBuild;
const kPage = "index.html";

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(path) {
  // Revalidated with the server: the copy the page has just loaded comes back as a 304.
  const response = await fetch(path, { cache: "no-cache" });
  if (!response.ok) throw new Error(path + ": HTTP " + response.status);
  const body = await response.clone().arrayBuffer();
  const ok = path === kPage ? new TextDecoder().decode(body).includes('content="' + kBuild + '"')
                            : (await sha256(body)) === kFiles[path];
  if (!ok) throw new Error(path + " is not of build " + kBuild);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const responses = await Promise.all(Object.keys(kFiles).map(async (path) => [path, await fetchChecked(path)]));
    await Promise.all(responses.map(([path, response]) => cache.put(path, response)));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("ampere-") && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page asks a waiting worker to take over while nothing has started yet (see index.html).
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === "navigate" && (path === "" || path === kPage)) path = kPage;  // any address query
  if (path === null || !(path in kFiles)) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(kCache)).match(path);
    return cached || fetch(request);
  })());
});
