// Times the page reading photos of printed pages in headless Chromium: the
// photos that tools/make-test-photos.sh makes (60- and 32-line pages, at 150
// and 300 dpi, clean and spoilt as phone photos are), each read and compared
// with the listing of the file they were printed from, in a fresh tab each
// run, from choosing the photo to the verdict; the first photo of a tab also
// loads the reading engine:
//   node bench/photo-speed.mjs [RUNS]
// Serves VANTREL_WEB_DIR (default the wasm preset's staged page) and needs
// the release build's tool (VANTREL_NATIVE).
import { chromium } from '@playwright/test';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const webDir = process.env.VANTREL_WEB_DIR ?? join(here, '../../build/wasm/web');
const native = process.env.VANTREL_NATIVE ?? join(here, '../../build/release/vantrel');
const runs = Number(process.argv[2] ?? 3);

const dir = mkdtempSync(join(tmpdir(), 'vantrel-photo-speed-'));
execFileSync('bash', [join(here, '../../tools/make-test-photos.sh'), native, dir], { stdio: 'ignore' });
const { listed, photos } = JSON.parse(readFileSync(join(dir, 'manifest.json'), 'utf8'));

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', webDir, '0'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve) => server.stdout.on('data', (data) => {
    const found = /port (\d+)/.exec(String(data));
    if (found)
        resolve(found[1]);
}));
const browser = await chromium.launch({
    executablePath: process.env.VANTREL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});
console.log(`machine: ${execFileSync('sh', ['-c', "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"]).toString().trim()}, ` +
            `${execFileSync('nproc').toString().trim()} cores; Chromium ${browser.version()}; load average ` +
            readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' '));
console.log('photo                        lines  seconds (each run; the first of a tab loads the engine)');
try {
    const seconds = new Map(photos.map(({ photo }) => [photo, []]));
    for (let run = 0; run < runs; run++) {
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${port}/index.html`);
        await page.locator('#file').setInputFiles(join(dir, listed));
        await page.waitForSelector('#listing[data-state="done"]');
        for (const { photo } of photos) {
            await page.locator('#expected').fill('');
            const started = Date.now();
            await page.locator('#photo').setInputFiles(join(dir, photo));
            await page.waitForSelector('#comparison[data-source="photo"][data-verdict]:not([data-verdict=""])',
                                      { timeout: 120_000 });
            seconds.get(photo).push((Date.now() - started) / 1000);
        }
        await page.close();
    }
    for (const { photo, first, last } of photos) {
        console.log(`${photo.padEnd(28)} ${String(last - first + 1).padStart(5)}  ` +
                    seconds.get(photo).map((s) => s.toFixed(1)).join(' '));
    }
} finally {
    await browser.close();
    server.kill();
    rmSync(dir, { recursive: true, force: true });
}
