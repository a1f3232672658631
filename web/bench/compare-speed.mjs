// Times the page comparing a long paste in headless Chromium: a file of
// 2.5 MiB of random bytes (20,480 lines) is listed, then 20,000 of its
// lines, one left out, one typed twice and one value changed, are put in the
// compare box. Prints, for each run, the time from the paste's input event
// to the verdict and the longest task of the page's main thread meanwhile,
// which the browser reports as long tasks (50 ms and more):
//   node bench/compare-speed.mjs [RUNS]
// Serves VANTREL_WEB_DIR (default the wasm preset's staged page) and needs
// the release build's tool (VANTREL_NATIVE) for the listing to paste.
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { native, startPage } from './page-server.mjs';
const runs = Number(process.argv[2] ?? 3);

const dir = mkdtempSync(join(tmpdir(), 'vantrel-compare-'));
const path = join(dir, 'book.bin');
writeFileSync(path, randomBytes(2.5 * 2 ** 20));
const lines = execFileSync(native, ['0', path], { maxBuffer: 2 ** 28 }).toString('latin1').split('\n');
const pasted = lines.slice(300, 20300);
pasted.splice(9000, 0, pasted[9000]);
pasted.splice(5000, 1);
pasted[15000] = pasted[15000].replace(/^\S+/, (value) => (value === 'ABC' ? 'ABD' : 'ABC'));
const text = `${pasted.join('\n')}\n`;

const served = await startPage();
console.log('run  verdict_s  longest_task_ms  verdict');
try {
    for (let run = 1; run <= runs; run++) {
        const page = await served.browser.newPage();
        await page.goto(served.url);
        await page.locator('#file').setInputFiles(path);
        await page.waitForSelector('#listing[data-state="done"]');
        await page.locator('#expected').evaluate((box, pasted) => {
            box.value = pasted;
        }, text);
        // The box lays out its new text first: that is the browser's own work.
        await page.waitForTimeout(1000);
        const measured = await page.evaluate(() => new Promise((resolve) => {
            let longest = 0;
            const observer = new PerformanceObserver((list) => {
                for (const entry of list.getEntries())
                    longest = Math.max(longest, entry.duration);
            });
            observer.observe({ type: 'longtask' });
            const comparison = document.getElementById('comparison');
            const started = performance.now();
            new MutationObserver((changes, watcher) => {
                const verdict = comparison.dataset.verdict;
                if (verdict === undefined || verdict === '')
                    return;
                watcher.disconnect();
                const seconds = (performance.now() - started) / 1000;
                // Long tasks are told after they end: one more frame.
                setTimeout(() => {
                    observer.disconnect();
                    resolve({ seconds, longest, verdict, groups: comparison.dataset.groups });
                }, 500);
            }).observe(comparison, { attributes: true });
            const box = document.getElementById('expected');
            box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
        }));
        console.log(`${String(run).padStart(3)}  ${measured.seconds.toFixed(2).padStart(9)}  ` +
                    `${measured.longest.toFixed(0).padStart(15)}  ${measured.verdict}, ${measured.groups} group`);
        await page.close();
    }
} finally {
    await served.close();
    rmSync(dir, { recursive: true, force: true });
}
