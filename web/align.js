// Aligns pasted lines with listing lines as diff aligns two texts, and the
// values of a pasted line with those of its listing line: a line or a value
// left out, put in or typed twice costs one gap, so that one slip is named
// once and everything after it still compares. Plain logic over values.
import { shape } from './listing-text.js';
import { UNREADABLE } from './read-paste.js';

// A line left out or put in costs as much as this many differing values:
// less than a pasted line that has nothing to do with its listing line
// (16), more than a line with a few slips.
export const LINE_GAP = 6;
// How far from the straight path an alignment may stray, in lines or in
// values, beyond the difference in length of the two sides.
const LINE_BAND = 16;
const VALUE_BAND = 2;

// How a pair, a left-out and a put-in step is kept for the way back.
const PAIR = 1;
const PUT_IN = 2;
const LEFT_OUT = 3;

const equal = (token, listed, shift) => token.value !== UNREADABLE && token.value === ((listed + shift) & shape.checksumMask);

// The cheapest alignment of a `p` by `q` grid, with `pairCost(i, j)` the cost
// of pairing item i of the first side with item j of the second and `gap`
// that of an item left unpaired on either side; near the diagonal only.
// With freeStart (freeEnd), second-side items before (after) all of the
// first side's are free. Gives [{ a, b }] in order, a or b null when unpaired.
function alignGrid(p, q, pairCost, gap, band, { freeStart = false, freeEnd = false } = {}) {
    const lo = Math.min(0, q - p) - band;
    const hi = Math.max(0, q - p) + band;
    const width = hi - lo + 1;
    const at = (i, j) => i * width + (j - i - lo);
    const inBand = (i, j) => j >= 0 && j <= q && j - i >= lo && j - i <= hi;
    const cost = new Float64Array((p + 1) * width).fill(Infinity);
    const step = new Uint8Array((p + 1) * width);
    for (let i = 0; i <= p; i++) {
        for (let j = Math.max(0, i + lo); j <= Math.min(q, i + hi); j++) {
            if (i === 0 && j === 0) {
                cost[at(0, 0)] = 0;
                continue;
            }
            let best = Infinity;
            let how = 0;
            if (i > 0 && j > 0 && inBand(i - 1, j - 1)) {
                best = cost[at(i - 1, j - 1)] + pairCost(i - 1, j - 1);
                how = PAIR;
            }
            if (i > 0 && inBand(i - 1, j) && cost[at(i - 1, j)] + gap < best) {
                best = cost[at(i - 1, j)] + gap;
                how = PUT_IN;
            }
            const leftOut = i === 0 && freeStart ? 0 : gap;
            if (j > 0 && inBand(i, j - 1) && cost[at(i, j - 1)] + leftOut < best) {
                best = cost[at(i, j - 1)] + leftOut;
                how = LEFT_OUT;
            }
            cost[at(i, j)] = best;
            step[at(i, j)] = how;
        }
    }
    let j = q;
    if (freeEnd) {
        for (let k = Math.max(0, p + lo); k <= Math.min(q, p + hi); k++) {
            if (!inBand(p, j) || cost[at(p, k)] < cost[at(p, j)])
                j = k;
        }
    }
    const path = [];
    for (let k = q; k > j; k--)
        path.push({ a: null, b: k - 1, free: true });
    for (let i = p; i > 0 || j > 0;) {
        const how = step[at(i, j)];
        if (how === PAIR)
            path.push({ a: --i, b: --j });
        else if (how === PUT_IN)
            path.push({ a: --i, b: null });
        else
            path.push({ a: null, b: --j, free: i === 0 && freeStart });
    }
    return path.reverse();
}

// How many values of the two sides could pair equal within the band: a
// value line costs at least its longer side's length less that.
function pairable(tokens, listed, shift) {
    const reach = Math.abs(tokens.length - listed.length) + VALUE_BAND;
    let count = 0;
    for (let j = 0; j < listed.length; j++) {
        for (let k = Math.max(0, j - reach); k <= Math.min(tokens.length - 1, j + reach); k++) {
            if (equal(tokens[k], listed[j], shift)) {
                count++;
                break;
            }
        }
    }
    return count;
}

// Aligns a pasted line's tokens with its listing line's values, the paste
// taken as made at `shift` more than the listing. Gives { cost, pairs }:
// pairs [{ token, listed }], indexes into either side, null when unpaired;
// or, where the cost is sure to reach `enough`, only that bound as cost.
export function alignValues(tokens, listed, shift, enough = Infinity) {
    if (tokens.length === listed.length) {
        let differing = 0;
        for (let k = 0; k < tokens.length && differing < 2; k++)
            differing += equal(tokens[k], listed[k], shift) ? 0 : 1;
        if (differing < 2)
            return { cost: differing, pairs: tokens.map((_, k) => ({ token: k, listed: k })) };
    }
    const atLeast = Math.max(tokens.length, listed.length) - pairable(tokens, listed, shift);
    if (atLeast >= enough)
        return { cost: atLeast, pairs: null };
    const path = alignGrid(tokens.length, listed.length,
                           (i, j) => (equal(tokens[i], listed[j], shift) ? 0 : 1), 1, VALUE_BAND);
    let cost = 0;
    for (const { a, b } of path)
        cost += a === null || b === null || !equal(tokens[a], listed[b], shift) ? 1 : 0;
    return { cost, pairs: path.map(({ a, b }) => ({ token: a, listed: b })) };
}

// Aligns pasted lines (their tokens) with listing lines (their values).
// Gives [{ pasted, listed, free }], indexes into either side, null when
// unpaired; `free` marks listing lines before or after the pasted ones that
// freeStart or freeEnd let go unpaired.
export function alignLines(pasted, listed, shift, ends = {}) {
    if (pasted.length === 0 && listed.length === 0)
        return [];
    const costs = new Map();
    const pairCost = (i, j) => {
        const key = i * (listed.length + 1) + j;
        if (!costs.has(key))
            costs.set(key, alignValues(pasted[i], listed[j], shift, 2 * LINE_GAP).cost);
        return costs.get(key);
    };
    return alignGrid(pasted.length, listed.length, pairCost, LINE_GAP, LINE_BAND, ends)
        .map(({ a, b, free }) => ({ pasted: a, listed: b, free: free === true }));
}
