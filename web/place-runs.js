// Places a paste in a listing that is read once, line by line, and never
// held. A paste may hold several pages of a printout, in any order, each
// with its own slips; each run of pasted lines that belongs together is
// placed on its own.
//
// Half a line, eight values, is what places a line: lines of the same bytes
// listed at any two start addresses have the same shape (their values stand
// alike to their first, modulo 0x1000), and the chance that two unrelated
// half lines have the same shape is 4096^-7. A pasted line with one wrong
// value still has one half right.
import { shape } from './listing-text.js';
import { UNREADABLE } from './read-paste.js';

const HALF = 8;
// A half of a shorter last line places it when it holds this many values.
const PLACING_VALUES = 6;
// A shape found at more places than this (a block of zero bytes is one
// every 32 lines) places nothing.
const MOST_PLACES = 16;
// Within a run, the place may move on by this many lines from one pasted
// line to the next: a line left out, typed twice or typed out of order.
export const SLIP_LINES = 32;
// What starting a new run costs, in placed lines; and what each line that
// the place moves by costs, so that of two equal chains the straighter wins.
const NEW_RUN = 3;
const MOVE = 0.01;
// How many placed lines back a run is looked for. Of chains that score
// alike, that through the earlier line wins: a line typed twice is the
// second time.
const LOOK_BACK = 8;

// The halves of a line of `count` values that can place it: [from, length].
function halves(count) {
    const found = [];
    for (let from = 0; from < count; from += HALF) {
        const length = Math.min(HALF, count - from);
        if (length >= PLACING_VALUES)
            found.push([from, length]);
    }
    return found;
}

function shapeKey(values, from, length) {
    let hash = from * 31 + length;
    for (let k = 1; k < length; k++)
        hash = Math.imul(hash ^ ((values[from + k] - values[from]) & shape.checksumMask), 0x9e3779b1);
    return hash;
}

function sameShape(a, b, from, length) {
    for (let k = 1; k < length; k++) {
        if (((a[from + k] - a[from] - b[from + k] + b[from]) & shape.checksumMask) !== 0)
            return false;
    }
    return true;
}

// Collects, from one pass over the listing, the places where each pasted
// line may stand: `pasted` holds the values of the pasted lines, UNREADABLE
// where a token is not one. Of pasted halves of one shape only the first is
// compared with each listing line, so that a run of equal lines costs one
// comparison a line, not one per pair.
export function createPlaceFinder(pasted) {
    const shapes = new Map(); // key → [{ values, from, length, lines: [pasted line], places: [] }]
    pasted.forEach((values, line) => {
        for (const [from, length] of halves(values.length)) {
            if (values.slice(from, from + length).includes(UNREADABLE))
                continue;
            const key = shapeKey(values, from, length);
            const same = shapes.get(key) ?? [];
            const shape = same.find((s) => s.from === from && s.length === length &&
                                          sameShape(s.values, values, from, length));
            if (shape !== undefined)
                shape.lines.push(line);
            else
                shapes.set(key, [...same, { values, from, length, lines: [line], places: [] }]);
        }
    });
    let listingLine = 0;
    return {
        // The next listing line's `count` values, `values` from index 0.
        add(values, count) {
            listingLine++;
            for (const [from, length] of halves(count)) {
                for (const shape of shapes.get(shapeKey(values, from, length)) ?? []) {
                    if (shape.from !== from || shape.length !== length || shape.places.length > MOST_PLACES ||
                        !sameShape(shape.values, values, from, length))
                        continue;
                    shape.places.push({ line: listingLine, shift: (shape.values[from] - values[from]) & shape.checksumMask });
                }
            }
        },
        // For every pasted line, the places { line, shift } where it may
        // stand: listing line and what the paste adds to its values.
        places() {
            const found = pasted.map(() => []);
            for (const same of shapes.values()) {
                for (const shape of same) {
                    if (shape.places.length > MOST_PLACES)
                        continue;
                    for (const line of shape.lines) {
                        for (const place of shape.places) {
                            if (!found[line].some((p) => p.line === place.line && p.shift === place.shift))
                                found[line].push(place);
                        }
                    }
                }
            }
            return found;
        },
    };
}

const follows = (a, b) => b.place.shift === a.place.shift && b.place.line > a.place.line &&
    Math.abs((b.place.line - b.line) - (a.place.line - a.line)) <= SLIP_LINES;

// Chooses one place for as many pasted lines as can be chained: a chain
// goes down the listing as down the paste, with one shift, moving by a few
// lines at most from one line to the next; a new chain (another page) costs
// NEW_RUN. `places[i]` holds pasted line i's places. Gives the runs, each
// a list of { line, place } in paste order.
export function chainRuns(places) {
    // For every placed pasted line, each of its places with the best score
    // of a chain ending there.
    const byLine = [];
    let best = null;
    places.forEach((lineplaces, line) => {
        if (lineplaces.length === 0)
            return;
        const here = lineplaces.map((place) => {
            const state = { line, place, score: 1 - NEW_RUN, before: null, newRun: true };
            if (best !== null && best.score + 1 - NEW_RUN > state.score) {
                state.score = best.score + 1 - NEW_RUN;
                state.before = best;
            }
            for (let back = Math.max(0, byLine.length - LOOK_BACK); back < byLine.length; back++) {
                for (const earlier of byLine[back]) {
                    if (!follows(earlier, state))
                        continue;
                    const moved = Math.abs((place.line - line) - (earlier.place.line - earlier.line));
                    const score = earlier.score + 1 - MOVE * moved;
                    if (score > state.score) {
                        state.score = score;
                        state.before = earlier;
                        state.newRun = false;
                    }
                }
            }
            return state;
        });
        byLine.push(here);
        for (const state of here) {
            if (best === null || state.score > best.score)
                best = state;
        }
    });
    const runs = [];
    let run = [];
    for (let state = best; state !== null; state = state.before) {
        run.unshift({ line: state.line, place: state.place });
        if (state.newRun) {
            runs.unshift(run);
            run = [];
        }
    }
    return runs;
}

// Whether the runs found among the listing's first lines are the paste's
// place, with no need to look further: one run holds more than half of the
// pasted lines, and at most a few at either end of the paste are unplaced.
const LOOSE_ENDS = 4;
export function placedAtStart(runs, pastedCount) {
    if (runs.length !== 1)
        return false;
    const [first, last] = [runs[0][0], runs[0][runs[0].length - 1]];
    return 2 * runs[0].length > pastedCount && first.line <= LOOSE_ENDS && pastedCount - 1 - last.line <= LOOSE_ENDS;
}
