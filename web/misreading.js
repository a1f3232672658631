// Sorts what a photo's reading disagrees with: a misreading, which leaves a
// value to check by eye beside its cut-out, or a real difference. The
// listing knows which value belongs at each place, so a disagreement that
// the engine's known slips explain, and that it was not sure of, is its
// slip; a value it read surely, and no slip explains, is what the page
// prints; whatever else it read unsurely is left to the eye.
import { verdictOf } from './compare.js';
import { hex3 } from './words.js';

// Characters the engine takes for one another in printed listings.
const CONFUSED = ['B8', 'BE', 'D0', 'O0', '0689', 'FE', 'A4', 'S5', '17', '38', 'C0'];
// A word read with less confidence than this (of 100), or a character with
// less than SURE_CHARACTER, is a guess: on photos of printed listings the
// engine's slips came at word confidences up to 74, the values it read
// right at 86 and more.
const SURE_WORD = 80;
const SURE_CHARACTER = 90;
// More disagreements than one value in this many: the photo is too poor to
// list them; a sharper, straighter one is asked for.
const POOR_PHOTO = 20;

const confusable = (a, b) => a === b || CONFUSED.some((set) => set.includes(a) && set.includes(b));

// The positions of `read` that differ from `listed` where a known slip
// explains the whole of it, or null: a character for another, or a 0
// dropped or added (A0C read AC).
function slips(read, listed) {
    if (read.length === listed.length) {
        const at = [...read].flatMap((c, i) => (c === listed[i] ? [] : [i]));
        return at.every((i) => confusable(read[i], listed[i])) ? at : null;
    }
    for (let i = 0; i <= Math.max(read.length, listed.length); i++) {
        const mended = read.length < listed.length ? `${read.slice(0, i)}0${read.slice(i)}`
            : read[i] === '0' || read[i] === 'O' ? read.slice(0, i) + read.slice(i + 1) : null;
        const rest = mended === null || mended.length !== listed.length ? null : slips(mended, listed);
        if (rest !== null)
            return [...rest, Math.min(i, read.length - 1)];
    }
    return null;
}

// Whether the engine was unsure of the word, or of any of those positions.
const unsure = (reading, positions) => reading.confidence < SURE_WORD ||
    positions.some((i) => (reading.symbols[i]?.confidence ?? 0) < SURE_CHARACTER);

const isValue = (text) => /^[0-9A-FO]{3}$/.test(text);

// One disagreement: the value listed (a number, or null where the paste has
// a value that the listing lacks) and the readings of the photo there, the
// page's first, then the cut-out's, each { text, confidence, symbols: [{
// confidence }] } (none where nothing was read). Gives 'match' when the closer reading
// is the listed value, 'check' or 'differs'.
export function sortDisagreement(listed, readings) {
    if (listed === null || readings.length === 0)
        return 'check';
    const value = hex3(listed);
    const texts = readings.map(({ text }) => text.replaceAll('O', '0'));
    if (texts.length > 1 && texts[texts.length - 1] === value)
        return 'match';
    // The page prints three digits there: whatever else was read, it misread.
    if (!texts.some(isValue))
        return 'check';
    const explained = readings.filter((reading, k) => {
        const at = slips(texts[k], value);
        return at !== null && (texts[k].length !== value.length || unsure(reading, at));
    });
    const readingsDisagree = new Set(texts).size > 1 && readings.some((_, k) => slips(texts[k], value) !== null);
    // A difference is what the engine read as a value surely, at least once.
    const sure = readings.some((reading, k) => isValue(texts[k]) && !unsure(reading, Array.from(texts[k], (_, i) => i)));
    return explained.length > 0 || readingsDisagree || !sure ? 'check' : 'differs';
}

// The outcome of comparing a photo's text, sorted: each disagreement that
// readingsOf(told) (the readings at a told value, or []) shows a misreading
// goes to the values to check, every value not read at all too; values that
// matched once an O was read as 0 need no check, that being the engine's
// way with printed zeros.
export function sortPhotoOutcome(outcome, readingsOf) {
    const groups = [];
    const checks = [];
    for (const told of [...outcome.groups, ...outcome.unreadable]) {
        const sorted = sortDisagreement(told.listed, readingsOf(told));
        if (sorted === 'differs')
            groups.push({ ...told, fromPhoto: true });
        else if (sorted === 'check')
            checks.push({ ...told, fromPhoto: true, text: told.text ?? (told.expected === null ? '' : hex3(told.expected)) });
    }
    const byPlace = (a, b) => a.line - b.line || a.place - b.place;
    const sorted = { ...outcome, groups: groups.sort(byPlace), unreadable: [], checks: checks.sort(byPlace) };
    return { ...sorted, verdict: verdictOf(sorted) };
}

// Whether more values disagree than a photo fit to compare has.
export const isPoorReading = (outcome, values) =>
    POOR_PHOTO * (outcome.groups.length + outcome.checks.length) > values;

