// Photos of printed pages, made by tools/make-test-photos.sh and degraded
// as phone photos are, read by the page against the file they were printed
// from: every planted difference told as one at its line and value, nothing
// else, and few values left to check, each beside its cut-out.
import { test, expect } from '@playwright/test';
import { list, readPhoto, testPhotos } from './helpers.js';

// At most this many values of a page are left to check by eye: mostly a 9
// that the engine takes for an O, or a 0 it drops beside a letter.
const MOST_CHECKS = 4;

test('reads every photo of the set: the planted differences and nothing else', async ({ page }) => {
    test.setTimeout(900_000);
    const { listed, photos } = testPhotos();
    await list(page, listed, '0');
    for (const photo of photos) {
        await test.step(photo.photo.split('/').pop(), async () => {
            await page.locator('#expected').fill('');
            const started = Date.now();
            const comparison = await readPhoto(page, photo.photo);
            console.log(`${photo.photo.split('/').pop()}: ${photo.last - photo.first + 1} lines read and compared ` +
                        `in ${((Date.now() - started) / 1000).toFixed(1)} s`);
            await expect(comparison).toHaveAttribute('data-source', 'photo');
            await expect(comparison).toHaveAttribute('data-groups', String(photo.planted.length));
            const differences = await page.locator('#differences li:not([data-check])').evaluateAll((items) =>
                items.map((li) => [Number(li.dataset.line), Number(li.dataset.place)]));
            expect(differences).toEqual(photo.planted);
            const checks = page.locator('#differences li[data-check]');
            expect(await checks.count()).toBeLessThanOrEqual(MOST_CHECKS);
            for (const check of await checks.all()) {
                const image = check.locator('img.cut-out');
                await expect(image).toHaveJSProperty('complete', true);
                expect(await image.evaluate((img) => img.naturalWidth)).toBeGreaterThan(0);
            }
            await expect(comparison).toHaveAttribute('data-verdict', photo.planted.length > 0 ? 'differ'
                : (await checks.count()) > 0 ? 'check' : 'match');
        });
    }
});

test('a second photo adds its page to the box; Stop stops the reading', async ({ page }) => {
    const { listed, photos } = testPhotos();
    const first = photos.find((p) => p.planted.length === 0);
    const second = photos.find((p) => p.planted.length > 0);
    await list(page, listed, '0');
    await readPhoto(page, first.photo);
    const comparison = await readPhoto(page, second.photo);
    await expect(comparison).toContainText(`lines ${first.first} to ${first.last}, ${second.first} to ${second.last}`);
    await expect(comparison).toHaveAttribute('data-groups', String(second.planted.length));
    await page.locator('#photo').setInputFiles(first.photo);
    await page.locator('#cancel').click();
    await expect(comparison).toHaveText('Stopped.');
    await expect(page.locator('#progress-area')).toBeHidden();
});
