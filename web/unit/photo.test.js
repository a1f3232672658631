// How a photo's reading is sorted, and how its page is found straight.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import './listing-shape.js';
import { pageGeometry } from '../deskew.js';
import { sortDisagreement, sortPhotoOutcome } from '../misreading.js';

// A reading: its text, the word's confidence and each character's.
const read = (text, confidence = 92, characters = []) =>
    ({ text, confidence, symbols: [...text].map((c, i) => ({ text: c, confidence: characters[i] ?? 98 })) });

const disagreements = [
    // listed, readings, sorted
    [0x9ff, [read('OFF', 27), read('OFF', 87)], 'check', 'a 9 read as O, the word unsure'],
    [0xf9c, [read('FOC', 69), read('FOC', 74)], 'check', 'a 9 read as O twice, unsure both times'],
    [0x3a8, [read('3AB', 92, [98, 98, 85])], 'check', 'an 8 read as B, that character unsure'],
    [0x1fe, [read('1EE', 60)], 'check', 'an F read as E, unsure'],
    [0xa40, [read('440', 70), read('440', 75)], 'check', 'an A read as 4, unsure'],
    [0xa0c, [read('AC'), read('AC')], 'check', 'a 0 dropped beside a letter'],
    [0xa0c, [read('A00C')], 'check', 'a 0 added'],
    [0x1c0, [read('1C00'), read('1C0O')], 'check', 'four characters: no value at all'],
    [0xaa1, [read('AA')], 'check', 'two characters'],
    [0x8b0, [read('8B6'), read('8B9')], 'check', 'two readings, both of them slips'],
    [0x8a1, [read('8A7', 60), read('8A1')], 'match', 'the cut-out read as listed'],
    [null, [read('123')], 'check', 'a value put in: nothing listed there'],
    [0x123, [], 'check', 'nothing read there'],
    [0x1e5, [read('15'), read('EED', 0)], 'check', 'a value lost, what the closer look read unsure'],
    [0x672, [read('592', 60), read('592', 50)], 'check', 'another value, read unsurely both times'],
    [0x672, [read('592', 90), read('592', 65)], 'differs', 'read alike twice, no slip explains it'],
    [0x2a8, [read('284'), read('284')], 'differs', 'another value, read surely'],
    [0x3a8, [read('3AB'), read('3AB')], 'differs', 'an 8 read as B, but surely and twice alike'],
    [0x1fe, [read('1EE', 95), read('1EE', 90)], 'differs', 'an F read as E, surely'],
    [0x123, [read('456'), read('789')], 'differs', 'two readings, neither a slip'],
];
for (const [listed, readings, sorted, name] of disagreements) {
    test(`sorts a disagreement: ${name}`, () => {
        assert.equal(sortDisagreement(listed, readings), sorted);
    });
}

test('a photo\'s outcome: slips become values to check, zeros read as O need none', () => {
    const at = (line, place, more) => ({ line, place, offset: 0, address: 0, pasteLine: line, at: place - 1, ...more });
    const outcome = {
        verdict: 'differ', runs: [{ first: 1, last: 3 }], fromLine: 1, fitsAddress: null,
        groups: [at(1, 1, { listed: 0x9ff, expected: 0x0ff, text: 'OFF' }), at(2, 5, { listed: 0x672, expected: 0x592 })],
        unreadable: [at(3, 2, { listed: 0xa0c, text: 'AC' })],
        checks: [at(1, 4, { listed: 0x0a0, text: 'OAO' })],
        missing: [], repeated: [], moved: [], extra: { before: [], after: [] }, unplaced: [],
    };
    const readings = new Map([['1/1', [read('OFF', 30)]], ['2/5', [read('592'), read('592')]], ['3/2', [read('AC')]]]);
    const sorted = sortPhotoOutcome(outcome, ({ line, place }) => readings.get(`${line}/${place}`) ?? []);
    assert.deepEqual(sorted.groups.map(({ line, place }) => [line, place]), [[2, 5]]);
    assert.deepEqual(sorted.checks.map(({ line, place, text }) => [line, place, text]), [[1, 1, 'OFF'], [3, 2, 'AC']]);
    assert.deepEqual([sorted.unreadable, sorted.verdict], [[], 'differ']);
    const onlySlips = sortPhotoOutcome({ ...outcome, groups: outcome.groups.slice(0, 1), unreadable: [] },
                                       () => [read('OFF', 30)]);
    assert.equal(onlySlips.verdict, 'check');
    const onlyZeros = sortPhotoOutcome({ ...outcome, groups: [], unreadable: [] }, () => []);
    assert.equal(onlyZeros.verdict, 'match');
});

// A page of dark dashes in lines `spacing` apart, turned by `degrees`;
// every other line with fewer dashes where `uneven`, so that it repeats
// best at twice the spacing.
function page(degrees, spacing, uneven, width = 600, height = 800) {
    const grey = new Uint8Array(width * height).fill(235);
    const slope = Math.tan((degrees * Math.PI) / 180);
    for (let line = 60, n = 0; line < height - 60; line += spacing, n++) {
        for (let x = 40; x < width - 40; x++) {
            if (x % 9 < (uneven && n % 2 === 1 ? 4 : 6)) {
                for (let dy = 0; dy < spacing / 2; dy++) {
                    const y = Math.round(line + dy + x * slope);
                    if (y >= 0 && y < height)
                        grey[y * width + x] = 30;
                }
            }
        }
    }
    return grey;
}
for (const [degrees, spacing, uneven] of [[0, 14], [3, 14], [-2.2, 21], [5.6, 12], [-7, 26], [1, 14, 'uneven']]) {
    test(`finds a page turned by ${degrees}° with ${uneven ?? ''} lines ${spacing} pixels apart`, () => {
        const { angle, lineSpacing } = pageGeometry(page(degrees, spacing, uneven), 600, 800);
        assert.ok(Math.abs((angle * 180) / Math.PI - degrees) <= 0.2, `found ${(angle * 180) / Math.PI}°`);
        assert.ok(Math.abs(lineSpacing - spacing) <= 1, `found ${lineSpacing}`);
    });
}
