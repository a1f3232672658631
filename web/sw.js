// Keeps a copy of the page, its scripts, its module and the engine that
// reads photos at the first visit,
// and serves the page from it from then on, with or without a network. The
// build writes the version of the files into VERSION, so that a new build
// is a new copy, fetched whole before it replaces the old one.
const VERSION = 'unversioned';
const CACHE = `vantrel-${VERSION}`;
// The build writes the files it stages into FILES.
const FILES = ['./'];

// The photo reader's engine comes in three builds, of about 4 MB each; the
// browser runs one of them, which it picks as tesseract.js does: by whether
// WebAssembly has relaxed SIMD, SIMD or neither here. These two modules are
// the tests it makes (wasm-feature-detect's).
const CORES = [
    ['relaxedsimd-lstm', [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 15, 1, 13, 0, 65, 1,
                          253, 15, 65, 2, 253, 15, 253, 128, 2, 11]],
    ['simd-lstm', [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15,
                   253, 98, 11]],
    ['lstm', []],
];
const coreFile = (build) => `ocr/tesseract-core-${build}.wasm.js`;
const isCore = (file) => CORES.some(([build]) => file === coreFile(build));
function thisBrowsersCore() {
    const [build] = CORES.find(([, test]) => test.length === 0 || WebAssembly.validate(new Uint8Array(test)));
    return coreFile(build);
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        const core = thisBrowsersCore();
        const kept = FILES.filter((file) => !isCore(file) || file === core);
        // From the server, not from the browser's HTTP cache, which may hold
        // files of an older build.
        await cache.addAll(kept.map((file) => new Request(file, { cache: 'reload' })));
        // The page fetches everything once, when it loads, so the new copy
        // can serve at once: no page gets old and new files mixed but one
        // loading at this very moment.
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('vantrel-') && name !== CACHE)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// The copy first; what it lacks (nothing the page needs) from the network.
self.addEventListener('fetch', (event) => {
    const { request } = event;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        return (await cache.match(request, { ignoreSearch: true })) ?? fetch(request);
    })());
});
