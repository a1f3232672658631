// A printed page pasted back with the slips people make, against a file
// listed at 3200: each gives the one right place, with no false difference,
// and each difference leads to its line in the listing.
import { test, expect } from '@playwright/test';
import { randomBytes } from 'node:crypto';
import { list, nativeListing, paste, scratch } from './helpers.js';

const files = scratch();
let path;
let lines; // the native listing's lines, line n at n - 1
test.beforeAll(() => {
    path = files.file('book.bin', randomBytes(600 * 128 + 40));
    lines = nativeListing('3200', path).toString('latin1').split('\n').slice(0, -1);
});

// Lines first to last, value `place` of line `changed` made another.
function printed(first, last, changed = null, place = 1) {
    return lines.slice(first - 1, last).map((line, k) => {
        if (first + k !== changed)
            return line;
        const values = line.split(' ');
        values[place - 1] = values[place - 1] === 'ABC' ? 'ABD' : 'ABC';
        return values.join(' ');
    });
}
const join = (some) => `${some.join('\n')}\n`;

const cases = [
    { name: 'line 130 left out', text: () => join(printed(101, 160).filter((_, k) => k !== 29)),
      verdict: 'differ', groups: 0, told: [{ line: 130, missing: '' }] },
    { name: 'line 130 typed twice, value 5 of line 150 wrong',
      text: () => join([...printed(101, 130), lines[129], ...printed(131, 160, 150, 5)]),
      verdict: 'differ', groups: 1, told: [{ line: 130, repeated: '31' }, { line: 150, place: 5 }] },
    { name: 'an address column, value 2 of line 120 wrong',
      text: () => printed(101, 160, 120, 2).map((line, k) => `${(0x3200 + 128 * (100 + k)).toString(16)}: ${line}`)
          .join('\n'),
      verdict: 'differ', groups: 1, from: 101, told: [{ line: 120, place: 2 }] },
    { name: 'two pages, one wrong value in each',
      text: () => `${join(printed(501, 560, 555, 16))}\nBOOK.BIN   page 3\n\n${join(printed(101, 160, 101, 1))}`,
      verdict: 'differ', groups: 2, told: [{ line: 101, place: 1 }, { line: 555, place: 16 }] },
    { name: 'an OCR program\'s page: every 0 an O, one wrong value',
      text: () => join(printed(101, 160, 133, 7)).replaceAll('0', 'O'),
      verdict: 'differ', groups: 1, checks: true, told: [{ line: 133, place: 7 }] },
    { name: 'a page of another file', text: () => join(nativeListing('0', files.file('other.bin', randomBytes(60 * 128)))
        .toString('latin1').split('\n').slice(0, 60)), verdict: 'differ', groups: 0, told: [], nowhere: true },
];
for (const c of cases) {
    test(`pasted: ${c.name}`, async ({ page }) => {
        await list(page, path, '3200');
        const comparison = await paste(page, c.text());
        await expect(comparison).toHaveAttribute('data-verdict', c.verdict);
        await expect(comparison).toHaveAttribute('data-groups', String(c.groups));
        if (c.from !== undefined)
            await expect(comparison).toHaveAttribute('data-from-line', String(c.from));
        const told = page.locator('#differences li:not([data-check])');
        await expect(told).toHaveCount(c.told.length);
        for (const [k, attributes] of c.told.entries()) {
            for (const [key, value] of Object.entries(attributes))
                await expect(told.nth(k)).toHaveAttribute(`data-${key}`, String(value));
        }
        if (c.checks)
            expect(Number(await comparison.getAttribute('data-check'))).toBeGreaterThan(50);
        else
            await expect(comparison).toHaveAttribute('data-check', '0');
        if (c.nowhere) {
            await expect(comparison).toContainText('fit nowhere in this listing');
            await expect(page.locator('#line-differences li')).toHaveText(['pasted lines 1 to 60: fit nowhere here in the listing.']);
        }
    });
}

test('the listing shows the first difference, and each difference links to its value', async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 900 });
    await list(page, path, '3200');
    await paste(page, join([...printed(101, 129), ...printed(131, 160, 158, 9)]));
    const listing = page.locator('#listing');
    // The listing box, not the page, has moved to the first: line 130.
    await expect(listing.locator('#line-130')).toHaveClass(/missing/);
    await expect(listing.locator('#line-130')).toBeInViewport();
    expect(await listing.evaluate((box) => box.scrollTop)).toBeGreaterThan(0);
    const link = page.locator('#differences li[data-line="158"] a');
    await link.click();
    await expect(listing.locator('#line-158 mark.current')).toHaveAttribute('data-place', '9');
    await expect(listing.locator('#line-158 mark.current')).toBeInViewport();
    await expect(listing.locator('#line-158')).toBeFocused();
    // And from the keyboard.
    await page.locator('#differences li[data-missing] a').focus();
    await page.keyboard.press('Enter');
    await expect(listing.locator('#line-130.current')).toBeInViewport();
});

test('a text file dropped on the compare box fills it; the file listed stays', async ({ page }) => {
    await list(page, path, '3200');
    const dropped = await page.evaluateHandle((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'page-3.txt', { type: 'text/plain' }));
        return transfer;
    }, join(printed(101, 160)));
    await page.locator('#expected').dispatchEvent('drop', { dataTransfer: dropped });
    await expect(page.locator('#expected')).toHaveValue(join(printed(101, 160)));
    await expect(page.locator('#comparison')).toHaveAttribute('data-verdict', 'match');
    await expect(page.locator('#status')).toContainText('book.bin:');
});

test('on a phone the offset under a line number is labelled as one', async ({ page }) => {
    await page.setViewportSize({ width: 390, height: 844 });
    await list(page, path, '3200');
    const label = await page.locator('#line-101').evaluate((line) => getComputedStyle(line, '::after').content);
    expect(label).toBe('"offset 12800"');
});
