// What the page's benchmarks share: the page served on a port of the
// system's choosing, Debian's Chromium headless, and the machine they ran
// on, which every figure names.
import { chromium } from '@playwright/test';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const webDir = process.env.VANTREL_WEB_DIR ?? join(here, '../../build/wasm/web');
export const native = process.env.VANTREL_NATIVE ?? join(here, '../../build/release/vantrel');
export const makeTestPhotos = join(here, '../../tools/make-test-photos.sh');

// Serves the page; gives { url, browser, close() }.
export async function startPage() {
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
    console.log(`machine: ${/model name\s*:\s*(.*)/.exec(readFileSync('/proc/cpuinfo', 'utf8'))?.[1]}, ` +
                `${execFileSync('nproc').toString().trim()} cores; Chromium ${browser.version()}; load average ` +
                readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' '));
    return {
        url: `http://127.0.0.1:${port}/index.html`,
        browser,
        async close() {
            await browser.close();
            server.kill();
        },
    };
}
