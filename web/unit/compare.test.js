// The comparison under Node.js's test runner, on listings of made-up values
// (any values are a listing to it), with the slips people make in typing
// or pasting a printed listing: each must give the one right place.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import './listing-shape.js';
import { comparePaste } from '../compare.js';
import { placedAtStart } from '../place-runs.js';

// A listing of `count` lines of 16 values, the last of `last` values.
function madeUpListing(count, last = 16, seed = 7) {
    let state = seed;
    const next = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 20;
    return Array.from({ length: count }, (_, n) =>
        Array.from({ length: n === count - 1 ? last : 16 }, () => next() & 0xfff));
}
const hex = (v) => v.toString(16).toUpperCase().padStart(3, '0');
const text = (lines) => lines.map((values) => values.map((v) => `${hex(v)} `).join('')).join('\n') + '\n';
const shifted = (lines, by) => lines.map((values) => values.map((v) => (v + by) & 0xfff));
const changed = (lines, line, place, by = 1) => lines.map((values, n) =>
    values.map((v, k) => (n === line - 1 && k === place - 1 ? (v + by) & 0xfff : v)));
const without = (lines, at) => lines.filter((_, n) => n !== at);

// The listing as the worker gives it: lines on request, and a pass over all
// of them, counted.
async function compare(listing, pasted, startAddress = 0) {
    let passes = 0;
    const result = await comparePaste(pasted, {
        listingLines: listing.length,
        startAddress,
        linesFrom: async (first, last) => listing.slice(first - 1, last),
        async passOver(add) {
            passes++;
            listing.forEach((values) => add(values, values.length));
            return true;
        },
    });
    return { ...result.outcome, passes };
}

const listing = madeUpListing(1000, 5);
// Lines 101 to 160, as a printed page holds them.
const page = listing.slice(100, 160);
const other = madeUpListing(60, 16, 99);
const places = (told) => told.map(({ line, place }) => [line, place]);
const cases = [
    { name: 'the page as printed', paste: text(page), verdict: 'match', runs: [[101, 160]] },
    { name: 'line 130 left out', paste: text(without(page, 29)), verdict: 'differ', missing: [130], groups: 0,
      runs: [[101, 160]] },
    { name: 'line 130 typed twice', paste: text([...page.slice(0, 30), page[29], ...page.slice(30)]),
      verdict: 'differ', repeated: [[130, 31]], groups: 0 },
    { name: 'lines 130 and 131 swapped', paste: text([...page.slice(0, 29), page[30], page[29], ...page.slice(31)]),
      verdict: 'differ', moved: [[130, 31]], groups: 0 },
    { name: 'value 7 of line 130 left out', paste: text(page.map((v, n) => (n === 29 ? without(v, 6) : v))),
      verdict: 'differ', groups: [[130, 7]], expected: [null] },
    { name: 'a value put in before value 7 of line 130',
      paste: text(page.map((v, n) => (n === 29 ? [...v.slice(0, 6), 0x123, ...v.slice(6)] : v))),
      verdict: 'differ', groups: [[130, 7]], listed: [null] },
    { name: 'one value differs, with line 130 left out too',
      paste: text(without(changed(page, 40, 16), 29)), verdict: 'differ', groups: [[140, 16]], missing: [130] },
    { name: 'an address column', paste: page.map((v, n) => `${(0x3200 + 128 * n).toString(16)}: ${v.map(hex).join(' ')}`)
        .join('\n'), verdict: 'match', runs: [[101, 160]] },
    { name: 'a line-number column, one value differing',
      paste: changed(page, 12, 3).map((v, n) => `${101 + n} ${v.map(hex).join(' ')}`).join('\n'),
      verdict: 'differ', groups: [[112, 3]] },
    { name: 'comments and commas', paste: page.map((v) => `${v.map(hex).join(', ')} ; checked`).join('\n'),
      verdict: 'match' },
    { name: 'normalized text: full-width, zero-width spaces, U+2028',
      paste: text(page).replace(/[0-9A-F]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 0xfee0))
          .replaceAll(' ', '\u200b ').replaceAll('\n', '\u2028'), verdict: 'match', runs: [[101, 160]] },
    { name: 'every 0 an O, one value differing', paste: text(changed(page, 6, 6, 0x101)).replaceAll('0', 'O'),
      verdict: 'differ', groups: [[106, 6]], checks: (n) => n > 50 },
    { name: 'a misread letter that matches', paste: text(page.map((v, n) => (n === 0 ? [0x801, ...v.slice(1)] : v)))
        .replace(/^801/, '8O1'), list: page.map((v, n) => (n === 0 ? [0x801, ...v.slice(1)] : v)),
      verdict: 'check', groups: 0, checks: [[101, 1]] },
    { name: 'a misread letter that does not match', paste: text(page).replace(/^\S+/, '8O1'),
      verdict: 'differ', groups: [[101, 1]], checks: [] },
    { name: 'an unreadable token', paste: text(page).replace(/^(\S+ \S+ )\S+/, '$18X1'), verdict: 'differ',
      groups: 0, unreadable: [[101, 3]] },
    { name: 'two pages with a header between', paste: `${text(page)}\nGAME.BIN  page 9\n\n${text(changed(listing, 530, 2)
        .slice(500, 560))}`, verdict: 'differ', runs: [[101, 160], [501, 560]], groups: [[530, 2]] },
    { name: 'two pages, the later first, no header', paste: text(listing.slice(500, 560)) + text(page),
      verdict: 'match', runs: [[501, 560], [101, 160]] },
    { name: 'a page of another file', paste: text(other), verdict: 'differ', runs: [], unplaced: 60, groups: 0 },
    { name: 'a page of another file after one of this', paste: text(page) + text(other), verdict: 'differ',
      runs: [[101, 160]], unplaced: 60, groups: 0 },
    { name: 'every line with one typo', paste: text(page.map((v, n) => changed([v], 1, 1 + (n % 16))[0])),
      verdict: 'differ', runs: [[101, 160]], groups: 60 },
    { name: 'lines past the end', paste: text([...listing.slice(990), ...other.slice(0, 3)]), verdict: 'differ',
      after: [11, 12, 13] },
    { name: 'lines before the first', paste: text([...other.slice(0, 2), ...listing.slice(0, 20)]), verdict: 'differ',
      before: [1, 2], fromLine: -1 },
    { name: 'made at start address 1F0', paste: text(shifted(page, 0x1f0)), start: 0x30, verdict: 'differ',
      fitsAddress: 0x220 },
    { name: 'a shorter last line pasted longer', paste: text(listing.slice(990)).replace(/ \n$/, ' 000 \n'),
      verdict: 'differ', groups: [[1000, 6]], listed: [null] },
    { name: 'a shorter last line pasted shorter', paste: text(listing.slice(990)).replace(/\S+ \n$/, '\n'),
      verdict: 'differ', groups: [[1000, 5]], expected: [null] },
];
for (const c of cases) {
    test(`compares: ${c.name}`, async () => {
        const outcome = await compare(c.list === undefined ? listing : [...listing.slice(0, 100), ...c.list,
                                                                         ...listing.slice(160)], c.paste, c.start ?? 0);
        assert.equal(outcome.verdict, c.verdict);
        if (c.runs !== undefined)
            assert.deepEqual(outcome.runs.map(({ first, last }) => [first, last]), c.runs);
        if (typeof c.groups === 'number')
            assert.equal(outcome.groups.length, c.groups);
        else if (c.groups !== undefined)
            assert.deepEqual(places(outcome.groups), c.groups);
        for (const key of ['expected', 'listed'])
            if (c[key] !== undefined)
                assert.deepEqual(outcome.groups.map((g) => g[key]), c[key]);
        if (typeof c.checks === 'function')
            assert.ok(c.checks(outcome.checks.length), `${outcome.checks.length} values to check`);
        else
            assert.deepEqual(places(outcome.checks), c.checks ?? []);
        assert.deepEqual(places(outcome.unreadable), c.unreadable ?? []);
        assert.deepEqual(outcome.missing.map(({ line }) => line), c.missing ?? []);
        assert.deepEqual(outcome.repeated.map(({ line, pasteLine }) => [line, pasteLine]), c.repeated ?? []);
        assert.deepEqual(outcome.moved.map(({ line, pasteLine }) => [line, pasteLine]), c.moved ?? []);
        assert.equal(outcome.unplaced.length, c.unplaced ?? 0);
        assert.deepEqual(outcome.extra, { before: c.before ?? [], after: c.after ?? [] });
        assert.equal(outcome.fitsAddress, c.fitsAddress ?? null);
        if (c.fromLine !== undefined)
            assert.equal(outcome.fromLine, c.fromLine);
    });
}

test('another start address takes 8 values and most of them; one value is a difference', async () => {
    const oneByte = [[0x012]];
    const one = await compare(oneByte, '013\n');
    assert.deepEqual([one.verdict, one.fitsAddress, places(one.groups)], ['differ', null, [[1, 1]]]);
    const sixteen = madeUpListing(1);
    const shiftedLine = await compare(sixteen, text(shifted(sixteen, 0x40)));
    assert.equal(shiftedLine.fitsAddress, 0x40);
    // Half of the values agreeing with another address is not most of them.
    const half = [[...shifted(sixteen, 0x40)[0].slice(0, 8), ...madeUpListing(1, 16, 5)[0].slice(8)]];
    const halfShifted = await compare(sixteen, text(half));
    assert.deepEqual([halfShifted.fitsAddress, halfShifted.groups.length], [null, 16]);
    // Seven values are a handful: compared as they are.
    const seven = [sixteen[0].slice(0, 7)];
    const sevenShifted = await compare(seven, text(shifted(seven, 0x40)));
    assert.deepEqual([sevenShifted.fitsAddress, sevenShifted.groups.length], [null, 7]);
});

test('a difference past address 0x80000000 is told at its address', async () => {
    const outcome = await compare(listing, text(changed(listing, 2, 1).slice(0, 30)), 0x80000000);
    assert.deepEqual([outcome.groups[0].offset, outcome.groups[0].address], [128, 0x80000080]);
    const wrapped = await compare(listing, text(changed(listing, 2, 1).slice(0, 30)), 0xfffffff8);
    assert.deepEqual([wrapped.groups[0].offset, wrapped.groups[0].address], [128, 0x78]);
});

test('the first lines are the place without a pass over the listing when more than half fit there', async () => {
    assert.equal((await compare(listing, text(listing.slice(0, 60)))).passes, 0);
    // Half of the lines at line 1, the other half further on: a pass finds both.
    const halves = await compare(listing, text([...listing.slice(0, 30), ...listing.slice(400, 430)]));
    assert.deepEqual([halves.passes, halves.runs.map(({ first }) => first)], [1, [1, 401]]);
    const run = (lines) => lines.map((line) => ({ line, place: { line: 1 + line, shift: 0 } }));
    const everyOther = Array.from({ length: 30 }, (_, k) => 2 * k);
    assert.equal(placedAtStart([run([...everyOther, 59])], 60), true);
    assert.equal(placedAtStart([run(everyOther)], 60), false);
    const from = (first, last) => Array.from({ length: last - first + 1 }, (_, k) => first + k);
    assert.equal(placedAtStart([run(from(4, 55))], 60), true);
    assert.equal(placedAtStart([run(from(5, 59))], 60), false);
    assert.equal(placedAtStart([run(from(0, 54))], 60), false);
});

test('a page that the listing holds three times is placed at one of them, whole', async () => {
    const repeating = [...page, ...page, ...page, ...madeUpListing(40, 16, 3)];
    const outcome = await compare(repeating, text(without(page, 10)));
    assert.equal(outcome.runs.length, 1);
    assert.deepEqual(outcome.missing.map(({ line }) => line), [outcome.runs[0].first + 10]);
});
