// Times the page reading photos of printed pages in headless Chromium: the
// photos that tools/make-test-photos.sh makes (60- and 32-line pages, at 150
// and 300 dpi, clean and spoilt as phone photos are), each read and compared
// with the listing of the file they were printed from, in a fresh tab each
// run, from choosing the photo to the verdict; the first photo of a tab also
// loads the reading engine:
//   node bench/photo-speed.mjs [RUNS]
// Serves VANTREL_WEB_DIR (default the wasm preset's staged page) and needs
// the release build's tool (VANTREL_NATIVE).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeTestPhotos, native, startPage } from './page-server.mjs';
const runs = Number(process.argv[2] ?? 3);

const dir = mkdtempSync(join(tmpdir(), 'vantrel-photo-speed-'));
execFileSync('bash', [makeTestPhotos, native, dir], { stdio: 'ignore' });
const { listed, photos } = JSON.parse(readFileSync(join(dir, 'manifest.json'), 'utf8'));

const served = await startPage();
console.log('photo                        lines  seconds (each run; the first of a tab loads the engine)');
try {
    const seconds = new Map(photos.map(({ photo }) => [photo, []]));
    for (let run = 0; run < runs; run++) {
        const page = await served.browser.newPage();
        await page.goto(served.url);
        await page.locator('#file').setInputFiles(join(dir, listed));
        await page.waitForSelector('#listing[data-state="done"]');
        for (const { photo } of photos) {
            await page.locator('#expected').fill('');
            // Timed in the page: from the photo chosen to the verdict shown.
            await page.evaluate(() => {
                window.timed = {};
                document.getElementById('photo').addEventListener('change', () => {
                    window.timed.started = performance.now();
                }, { once: true });
                const comparison = document.getElementById('comparison');
                new MutationObserver((changes, watcher) => {
                    if (comparison.dataset.source === 'photo' && comparison.dataset.verdict) {
                        window.timed.seconds = (performance.now() - window.timed.started) / 1000;
                        watcher.disconnect();
                    }
                }).observe(comparison, { attributes: true });
            });
            await page.locator('#photo').setInputFiles(join(dir, photo));
            await page.waitForFunction(() => window.timed.seconds !== undefined, null, { timeout: 120_000 });
            seconds.get(photo).push(await page.evaluate(() => window.timed.seconds));
        }
        await page.close();
    }
    for (const { photo, first, last } of photos) {
        console.log(`${photo.padEnd(28)} ${String(last - first + 1).padStart(5)}  ` +
                    seconds.get(photo).map((s) => s.toFixed(1)).join(' '));
    }
} finally {
    await served.close();
    rmSync(dir, { recursive: true, force: true });
}
