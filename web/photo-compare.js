// A photo's reading in the compare box, and its comparison: the text read
// goes into the box, where the person may correct it, and is compared as a
// paste is; each value that disagrees is read once more from its cut-out,
// and what still disagrees is sorted into misreadings and differences
// (misreading.js), by what the engine read where.
import { isPoorReading, sortPhotoOutcome } from './misreading.js';
import { pasteLines } from './read-paste.js';
import { hex3 } from './words.js';

// The box's text with a read photo's lines after it, one line of text a
// printed line, and the paste line (from 1) of the photo's first.
export function appendPhoto(text, lines) {
    const before = text.replace(/\s+$/, '');
    const firstLine = before === '' ? 1 : pasteLines(before).length + 2;
    const read = lines.map((words) => words.map((word) => word.text).join(' ')).join('\n');
    return { text: `${before}${before === '' ? '' : '\n\n'}${read}\n`, firstLine };
}

// Where a told value stands in its photo, { page, word, box }, or null: the
// photo page that holds its pasted line, and the word read at its place
// there, as long as the box still holds what was read; `box` is the word's
// box, that of a word of fewer than three characters widened towards its
// neighbours by a character and a half, where the character that the
// reading lost (a 0 beside a letter, most often) still stands. Where the
// reading lost the whole value, `word` is null and `box` is the gap it
// left between the words read before and after its place.
function placeAt(photos, lines, { pasteLine, at, place, listed, expected }) {
    const photo = photos.find(({ firstLine, lines: read }) =>
        pasteLine >= firstLine && pasteLine < firstLine + read.length);
    const words = photo?.lines[pasteLine - photo.firstLine] ?? [];
    if (at === null) {
        const [before, after] = [words[place - 2], words[place - 1]];
        if (listed === null || expected !== null || (before ?? after) === undefined)
            return null;
        const { y0, y1 } = (before ?? after).box;
        const wide = 1.5 * (y1 - y0);
        return { page: photo.page, word: null, box: { x0: before?.box.x1 ?? after.box.x0 - wide, y0,
                                                      x1: after?.box.x0 ?? before.box.x1 + wide, y1 } };
    }
    const word = words[at];
    if (word === undefined || lines[pasteLine - 1]?.split(' ')[at] !== word.text)
        return null;
    const { x0, y0, x1, y1 } = word.box;
    const reach = word.text.length >= 3 ? 0 : (1.5 * (x1 - x0)) / Math.max(1, word.text.length);
    const box = { x0: Math.max(x0 - reach, (words[at - 1]?.box.x1 ?? -Infinity) + 1), y0,
                  x1: Math.min(x1 + reach, (words[at + 1]?.box.x0 ?? Infinity) - 1), y1 };
    return { page: photo.page, word, box };
}

// Compares `text`, which holds the `photos` read (each { firstLine, lines,
// page }), with the listing: compare(text) runs the comparison of a paste;
// reread(page, box) reads what a box of a page holds once more. Gives the
// comparison with its outcome sorted, the text with each value that the
// closer look read as listed put right, `poor` where too much disagrees to
// list, and cutOutAt(told), where a told value stands in its photo.
export async function comparePhotoText({ text, photos, compare, reread }) {
    const first = await compare(text);
    if (first.outcome === undefined)
        return { ...first, text };
    const values = pasteLines(text).reduce((n, line) => n + line.split(/\s+/).filter(Boolean).length, 0);
    const told = (outcome) => [...outcome.groups, ...outcome.unreadable];
    const lines = pasteLines(text);
    if (isPoorReading({ groups: told(first.outcome), checks: [] }, values))
        return { ...first, text, poor: true };
    let mended = false;
    for (const disagreement of told(first.outcome)) {
        const found = placeAt(photos, lines, disagreement);
        if (found?.word == null || disagreement.listed === null)
            continue;
        found.word.reread ??= await reread(found.page, found.box);
        if (found.word.reread.text.replaceAll('O', '0') === hex3(disagreement.listed)) {
            const words = lines[disagreement.pasteLine - 1].split(' ');
            words[disagreement.at] = found.word.reread.text;
            lines[disagreement.pasteLine - 1] = words.join(' ');
            found.word.text = found.word.reread.text;
            mended = true;
        }
    }
    const mendedText = mended ? lines.join('\n') : text;
    const result = mended ? await compare(mendedText) : first;
    if (result.outcome === undefined)
        return { ...result, text: mendedText };
    const mendedLines = pasteLines(mendedText);
    const outcome = sortPhotoOutcome(result.outcome, (at) => {
        const found = placeAt(photos, mendedLines, at);
        return found?.word == null ? [] : [found.word, found.word.reread].filter(Boolean);
    });
    return { ...result, outcome, text: mendedText, poor: isPoorReading(outcome, values),
             cutOutAt: (at) => placeAt(photos, mendedLines, at) };
}
