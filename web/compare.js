// Compares a pasted listing with the tool's, run by run: each run of pasted
// lines placed in the listing (place-runs.js) is aligned with its listing
// lines (align.js), and what the alignment finds is told as people slip:
// a value that differs, left out or put in, read as something else; a line
// left out, typed twice or typed out of order; pasted lines that belong
// nowhere in the listing. Plain logic over values; the worker supplies the
// listing's lines, made by the tool itself.
import { LINE_GAP, alignLines, alignValues } from './align.js';
import { groupAt, shape } from './listing-text.js';
import { SLIP_LINES, chainRuns, createPlaceFinder, placedAtStart } from './place-runs.js';
import { UNREADABLE, isEmpty, looksLikeListing, pastedValues, readPaste } from './read-paste.js';
import { isShiftShown, otherStartAddress } from './start-shift.js';

// The page lists this many differences at most, and counts the rest.
export const LISTED_DIFFERENCES = 1000;
// Listing lines a run's alignment may use beyond its pasted lines, for
// lines left out near its ends.
const MARGIN = SLIP_LINES;
// How far from its placed lines a run's other pasted lines are looked for.
const REACH = 4096;

// The runs (from chainRuns) as plans of which pasted lines each covers and
// which listing lines its alignment needs: { anchors, shift, start, end,
// window: [first, last] }. Pasted lines between two runs are split between
// them later, when their values are at hand. No run placed: the whole paste
// is aligned with the listing's first lines, where only lines that are
// more alike than not pair.
function planRuns(runs, pastedCount, listingLines) {
    if (runs.length === 0) {
        return [{ anchors: [], shift: 0, start: 0, end: pastedCount - 1,
                  window: [1, Math.min(listingLines, pastedCount + MARGIN)] }];
    }
    return runs.map((anchors, r) => {
        const start = r === 0 ? 0 : runs[r - 1][runs[r - 1].length - 1].line + 1;
        const end = r === runs.length - 1 ? pastedCount - 1 : runs[r + 1][0].line - 1;
        const [first, last] = [anchors[0], anchors[anchors.length - 1]];
        const before = Math.min(REACH, first.line - start);
        const after = Math.min(REACH, end - last.line);
        return { anchors, shift: first.place.shift, start, end,
                 window: [Math.max(1, first.place.line - before - MARGIN),
                          Math.min(listingLines, last.place.line + after + MARGIN)] };
    });
}

// What pasted line x costs as line `line` of the listing, at most a gap.
function lineCost(tokens, values, shift) {
    return values === undefined ? LINE_GAP : Math.min(LINE_GAP, alignValues(tokens, values, shift, LINE_GAP).cost);
}

// Splits the pasted lines between two runs where the lines before fit the
// first run's place best and those after the second's.
function splitBetween(a, b, tokensOf, valuesOf) {
    const [lastA, firstB] = [a.anchors[a.anchors.length - 1], b.anchors[0]];
    const costA = (x) => lineCost(tokensOf(x), valuesOf(lastA.place.line + x - lastA.line), a.shift);
    const costB = (x) => lineCost(tokensOf(x), valuesOf(firstB.place.line - (firstB.line - x)), b.shift);
    let split = lastA.line + 1;
    let cost = 0;
    for (let x = lastA.line + 1; x < firstB.line; x++)
        cost += costB(x);
    let best = cost;
    for (let x = lastA.line + 1; x < firstB.line; x++) {
        cost += costA(x) - costB(x);
        if (cost < best)
            [best, split] = [cost, x + 1];
    }
    a.end = split - 1;
    b.start = split;
}

// A run's steps, in order: { pasted, listed } with a pasted line's index
// and a listing line's number, either null when unpaired. Between placed
// lines both sides are aligned whole; before the first and after the last,
// listing lines beyond the pasted ones are let go.
function alignRun(plan, shift, tokensOf, valuesOf) {
    const steps = [];
    const align = (pastedFrom, pastedTo, listedFrom, listedTo, ends) => {
        const pasted = [];
        const listed = [];
        for (let x = pastedFrom; x < pastedTo; x++)
            pasted.push(tokensOf(x));
        for (let line = listedFrom; line < listedTo; line++)
            listed.push(valuesOf(line));
        for (const step of alignLines(pasted, listed, shift, ends)) {
            if (!step.free)
                steps.push({ pasted: step.pasted === null ? null : pastedFrom + step.pasted,
                             listed: step.listed === null ? null : listedFrom + step.listed });
        }
    };
    const [windowFirst, windowLast] = plan.window;
    if (plan.anchors.length === 0) {
        align(plan.start, plan.end + 1, windowFirst, windowLast + 1, { freeStart: true, freeEnd: true });
        return steps;
    }
    const first = plan.anchors[0];
    align(plan.start, first.line, Math.max(windowFirst, first.place.line - (first.line - plan.start) - MARGIN),
          first.place.line, { freeStart: true });
    plan.anchors.forEach((anchor, k) => {
        steps.push({ pasted: anchor.line, listed: anchor.place.line });
        const next = plan.anchors[k + 1];
        if (next !== undefined)
            align(anchor.line + 1, next.line, anchor.place.line + 1, next.place.line, {});
    });
    const last = plan.anchors[plan.anchors.length - 1];
    align(last.line + 1, plan.end + 1, last.place.line + 1,
          Math.min(windowLast, last.place.line + (plan.end - last.line) + MARGIN) + 1, { freeEnd: true });
    return steps;
}

// How many values of the paired lines agree with the listing at `shift`,
// and how many were compared.
function agreement(steps, shift, tokensOf, valuesOf) {
    let agreeing = 0;
    let compared = 0;
    for (const { pasted, listed } of steps) {
        if (pasted === null || listed === null)
            continue;
        const [tokens, values] = [tokensOf(pasted), valuesOf(listed)];
        for (const pair of alignValues(tokens, values, shift).pairs) {
            if (pair.token !== null && pair.listed !== null) {
                compared++;
                agreeing += tokens[pair.token].value === ((values[pair.listed] + shift) & shape.checksumMask) ? 1 : 0;
            }
        }
    }
    return { agreeing, compared };
}

const sameLine = (tokens, values, shift) => tokens.length === values.length &&
    tokens.every((token, k) => token.value === ((values[k] + shift) & shape.checksumMask));

// Everything one run tells, added to `found`.
function tellRun(plan, shift, steps, context, found) {
    const { tokensOf, valuesOf, pasteLineOf, listingLines } = context;
    const paired = steps.filter((s) => s.pasted !== null && s.listed !== null);
    if (paired.length === 0) {
        found.unplaced.push(...steps.filter((s) => s.pasted !== null).map((s) => pasteLineOf(s.pasted)));
        return;
    }
    const firstPaired = steps.indexOf(paired[0]);
    const lastPaired = steps.indexOf(paired[paired.length - 1]);
    const leading = steps.slice(0, firstPaired).filter((s) => s.pasted !== null);
    const trailing = steps.slice(lastPaired + 1).filter((s) => s.pasted !== null);
    (paired[0].listed - leading.length < 1 ? found.before : found.unplaced)
        .push(...leading.map((s) => pasteLineOf(s.pasted)));
    (paired[paired.length - 1].listed + trailing.length > listingLines ? found.after : found.unplaced)
        .push(...trailing.map((s) => pasteLineOf(s.pasted)));
    const inner = steps.slice(firstPaired, lastPaired + 1);
    const missing = new Set(inner.filter((s) => s.pasted === null).map((s) => s.listed));
    const pairedLines = new Set(paired.map((s) => s.listed));
    for (const step of inner) {
        if (step.pasted !== null && step.listed !== null)
            tellLine(step, shift, context, found);
        if (step.pasted === null || step.listed !== null)
            continue;
        // A pasted line that is a listing line of this run, in full.
        const tokens = tokensOf(step.pasted);
        const pasteLine = pasteLineOf(step.pasted);
        const twin = [...missing, ...pairedLines].find((line) => sameLine(tokens, valuesOf(line), shift));
        if (missing.has(twin)) {
            missing.delete(twin);
            found.moved.push({ line: twin, pasteLine });
        } else if (twin !== undefined) {
            found.repeated.push({ line: twin, pasteLine });
        } else {
            found.unplaced.push(pasteLine);
        }
    }
    found.missing.push(...[...missing].map((line) => ({ line })));
    const lines = inner.filter((s) => s.listed !== null).map((s) => s.listed);
    found.runs.push({ first: Math.min(...lines), last: Math.max(...lines), pasteLine: pasteLineOf(paired[0].pasted) });
}

// The values of one paired line: each that differs, is left out, is put in,
// cannot be read, or matches only once read as a misread letter.
function tellLine({ pasted, listed: line }, shift, context, found) {
    const { tokensOf, valuesOf, pasteLineOf, startAddress } = context;
    const [tokens, values] = [tokensOf(pasted), valuesOf(line)];
    const where = (place, k) => ({ ...groupAt(line, place, startAddress), pasteLine: pasteLineOf(pasted),
                                     at: k === null ? null : tokens[k].at });
    let place = 0;
    for (const pair of alignValues(tokens, values, shift).pairs) {
        const token = pair.token === null ? null : tokens[pair.token];
        const listed = pair.listed === null ? null : values[pair.listed];
        if (pair.listed !== null)
            place++;
        if (token !== null && listed !== null && token.value !== UNREADABLE) {
            found.shifts[(token.value - listed) & shape.checksumMask]++;
            found.compared++;
            if (token.value === listed) {
                if (token.read)
                    found.checks.push({ ...where(place, pair.token), listed, text: token.text });
                continue;
            }
        }
        // A value put in stands before the next listed one.
        const at = where(pair.listed === null ? place + 1 : place, pair.token);
        if (token?.value === UNREADABLE)
            found.unreadable.push({ ...at, text: token.text, listed });
        else
            found.groups.push({ ...at, listed, expected: token?.value ?? null, ...(token?.read ? { text: token.text } : {}) });
    }
}

// Compares the pasted lines (`paste` from readPaste) with the listing, as
// placed by `plans` (from planRuns). valuesOf(line) gives the values of
// listing line `line` (from 1) within the plans' windows; the listing has
// `listingLines` lines of values.
function compareRuns({ paste, plans, valuesOf, listingLines, startAddress }) {
    const tokensOf = (x) => paste.valueLines[x].tokens;
    const pasteLineOf = (x) => paste.valueLines[x].pasteLine;
    for (let r = 1; r < plans.length; r++)
        splitBetween(plans[r - 1], plans[r], tokensOf, valuesOf);
    const context = { tokensOf, valuesOf, pasteLineOf, listingLines, startAddress };
    const found = { runs: [], groups: [], unreadable: [], checks: [], missing: [], repeated: [], moved: [],
                    before: [], after: [], unplaced: [], shifts: new Uint32Array(shape.checksumMask + 1), compared: 0 };
    for (const plan of plans) {
        let shift = plan.shift;
        let steps = alignRun(plan, shift, tokensOf, valuesOf);
        const { agreeing, compared } = agreement(steps, shift, tokensOf, valuesOf);
        if (shift !== 0 && !isShiftShown(agreeing, compared)) {
            shift = 0;
            steps = alignRun(plan, shift, tokensOf, valuesOf);
        }
        tellRun(plan, shift, steps, context, found);
    }
    return outcome(found, startAddress);
}

// What an outcome says in a word: 'differ' when anything differs, 'check'
// when only values read as something else remain, else 'match'.
export function verdictOf(outcome) {
    const { groups, unreadable, checks, missing, repeated, moved, extra, unplaced } = outcome;
    const differs = groups.length + unreadable.length + missing.length + repeated.length + moved.length +
        extra.before.length + extra.after.length + unplaced.length > 0;
    return differs ? 'differ' : checks.length > 0 ? 'check' : 'match';
}

function outcome(found, startAddress) {
    const byPlace = (a, b) => a.line - b.line || a.place - b.place;
    const runs = found.runs.sort((a, b) => a.pasteLine - b.pasteLine);
    const first = runs.length === 0 ? 1 : runs[0].first;
    const told = {
        runs: runs.map(({ first: f, last }) => ({ first: f, last })),
        fromLine: first - found.before.length,
        groups: found.groups.sort(byPlace),
        unreadable: found.unreadable.sort(byPlace),
        checks: found.checks.sort(byPlace),
        missing: found.missing.sort((a, b) => a.line - b.line),
        repeated: found.repeated,
        moved: found.moved,
        extra: { before: found.before.sort((a, b) => a - b), after: found.after.sort((a, b) => a - b) },
        unplaced: found.unplaced.sort((a, b) => a - b),
        fitsAddress: otherStartAddress(found.shifts, found.compared, startAddress),
    };
    return { verdict: verdictOf(told), ...told };
}

// Reads the pasted `text` and compares it with a listing of `listingLines`
// lines made from `startAddress`, or only reads it while there is none
// (listing null). The listing is never held: listing.linesFrom(first, last)
// resolves with the values of those lines, listing.passOver(add) calls
// add(values, count) for every line and resolves with false when stopped.
// Resolves with { reading, skipped, nonBlank, outcome }: reading is 'empty',
// 'not-a-listing' or 'listing'; outcome, the comparison's, or
// { cancelled: true }.
export async function comparePaste(text, listing) {
    const paste = readPaste(text);
    const reading = isEmpty(paste) ? 'empty' : looksLikeListing(paste) ? 'listing' : 'not-a-listing';
    const read = { reading, skipped: paste.skipped, nonBlank: paste.nonBlank };
    if (reading !== 'listing' || listing === null)
        return read;
    const pasted = pastedValues(paste);
    const { listingLines, startAddress } = listing;
    // A whole listing, or its first pages, is placed among its first lines,
    // with no pass over all of it.
    const startLines = await listing.linesFrom(1, Math.min(listingLines, pasted.length + MARGIN));
    let finder = createPlaceFinder(pasted);
    startLines.forEach((values) => finder.add(values, values.length));
    let runs = chainRuns(finder.places());
    if (startLines.length < listingLines && !placedAtStart(runs, pasted.length)) {
        finder = createPlaceFinder(pasted);
        if (!(await listing.passOver(finder.add)))
            return { cancelled: true };
        runs = chainRuns(finder.places());
    }
    const plans = planRuns(runs, pasted.length, listingLines);
    const lines = new Map();
    for (const [first, last] of mergedWindows(plans))
        (await listing.linesFrom(first, last)).forEach((values, k) => lines.set(first + k, values));
    return { ...read, outcome: compareRuns({ paste, plans, valuesOf: (line) => lines.get(line), listingLines,
                                               startAddress }) };
}

// The plans' windows, overlapping ones merged, in order.
function mergedWindows(plans) {
    const windows = plans.map((plan) => [...plan.window]).filter(([first, last]) => first <= last)
        .sort((a, b) => a[0] - b[0]);
    const merged = [];
    for (const window of windows) {
        const last = merged[merged.length - 1];
        if (last !== undefined && window[0] <= last[1] + 1)
            last[1] = Math.max(last[1], window[1]);
        else
            merged.push(window);
    }
    return merged;
}
