// Tells the outcome of a comparison: a verdict in words and in data
// attributes, then what differs line by line, each value with the bytes the
// file holds there and a link to its line in the listing; then the values to
// check by eye, and the pasted lines that have no place in the listing.
import { LISTED_DIFFERENCES } from './compare.js';
import { count, hex3, hex8, hexBytes, lineRange } from './words.js';

function element(tag, text = '', data = {}) {
    const made = document.createElement(tag);
    made.textContent = text;
    for (const [key, value] of Object.entries(data))
        made.dataset[key] = String(value);
    return made;
}

// A link to a line of the listing, `onShow(line, place)` when activated.
function lineLink(text, line, place, onShow) {
    const link = element('a', text);
    link.href = `#line-${line}`;
    link.addEventListener('click', (event) => {
        event.preventDefault();
        onShow(line, place);
    });
    return link;
}

const valueText = (value) => (value === null ? 'no value' : hex3(value));
const pastedText = (told) => (told.text === undefined ? valueText(told.expected)
    : `“${told.text}”${told.expected === undefined ? '' : `, read as ${hex3(told.expected)}`}`);

function whereText(told) {
    return `address ${hex8(told.address)}, file offset ${told.offset} (0x${told.offset.toString(16).toUpperCase()})`;
}

// What the file holds at a group, as the person may have typed it.
function bytesText(told) {
    if (told.bytes === undefined)
        return '';
    if (told.bytes.length === 0)
        return '; past the end of the file';
    return `; the file holds ${hexBytes(told.bytes)}${told.bytes.length < 8 ? ' (its last bytes)' : ''}`;
}

// One value told: [link text, rest, data attributes].
function valueItem(told, kind) {
    const data = { line: told.line, place: told.place, offset: told.offset, address: told.address };
    if (kind === 'check' && told.fromPhoto) {
        const read = told.text === '' ? 'nothing' : `“${told.text}”`;
        return [`value ${told.place}`, ` listed ${valueText(told.listed)}, read ${read} from the photo: check ` +
                `the photo there${told.listed === null ? '' : `; ${whereText(told)}`}`, { ...data, check: told.text }];
    }
    if (kind === 'check') {
        return [`value ${told.place}`, ` listed ${hex3(told.listed)}, pasted “${told.text}”, which matches when ` +
                `read as ${hex3(told.listed)}: check it by eye; ${whereText(told)}`, { ...data, check: told.text }];
    }
    if (kind === 'unreadable') {
        return [`value ${told.place}`, ` listed ${valueText(told.listed)}, pasted “${told.text}”, which is not ` +
                `a value (three hex digits); ${whereText(told)}${bytesText(told)}`, { ...data, unreadable: told.text }];
    }
    if (told.listed === null) {
        return [`a value put in before value ${told.place}`, `: pasted ${pastedText(told)}`,
                { line: told.line, place: told.place }];
    }
    const pasted = told.expected === null ? 'not pasted (left out)'
        : `${told.fromPhoto ? 'read from the photo' : 'pasted'} ${pastedText(told)}`;
    return [`value ${told.place}`, ` listed ${hex3(told.listed)}, ${pasted}; ${whereText(told)}${bytesText(told)}`,
            data];
}

function lineItem(told) {
    if ('moved' in told) {
        return [`Line ${told.line}`, ` is pasted out of order, as pasted line ${told.moved}.`,
                { line: told.line, moved: told.moved }];
    }
    if ('repeated' in told)
        return [`Line ${told.line}`, ` is pasted twice: pasted line ${told.repeated} repeats it.`,
                { line: told.line, repeated: told.repeated }];
    return [`Line ${told.line}`, ' of the listing is missing from the paste.', { line: told.line, missing: '' }];
}

// The told items grouped by listing line: a line's values under its head.
function byLine(items, onShow, cutOut = null) {
    const groups = new Map();
    for (const item of items)
        groups.set(item.line, [...(groups.get(item.line) ?? []), item]);
    return [...groups].sort(([a], [b]) => a - b).map(([line, told]) => {
        const group = element('div');
        group.className = 'line-told';
        const values = told.filter((t) => t.kind !== 'line');
        if (values.length > 0)
            group.append(element('p', `Line ${line} (pasted line ${values[0].pasteLine}):`));
        const list = element('ul');
        for (const t of [...told.filter((t) => t.kind === 'line'), ...values]) {
            const [linkText, rest, data] = t.kind === 'line' ? lineItem(t) : valueItem(t, t.kind);
            const li = element('li', '', data);
            li.append(lineLink(linkText, line, t.place ?? null, onShow), rest);
            if (t.kind === 'check' && cutOut !== null)
                li.append(cutOutImage(t, cutOut));
            list.append(li);
        }
        group.append(list);
        return group;
    });
}

// The photo where a value to check was read, beside the value listed.
function cutOutImage(told, cutOut) {
    const image = element('img');
    image.className = 'cut-out';
    image.alt = `the photo at line ${told.line}, value ${told.place}`;
    cutOut(told).then((url) => {
        if (url === null)
            image.remove();
        else
            image.src = url;
    }, () => image.remove());
    return image;
}

function verdictText(outcome, listingLines) {
    const { runs, groups, unreadable, checks, missing, repeated, moved, extra, unplaced } = outcome;
    const ranges = runs.map(({ first, last }) => lineRange(first, last).replace(/^lines? /, ''));
    const compared = runs.length === 0 ? '' : `${runs.length === 1 && runs[0].first === runs[0].last ? 'line' : 'lines'} ` +
        `${ranges.join(', ')} of the listing's ${count(listingLines, 'line')}`;
    const lines = runs.reduce((n, { first, last }) => n + last - first + 1, 0);
    if (runs.length === 0)
        return 'The pasted lines fit nowhere in this listing: no line of it holds their values. ' +
            'Is it a listing of another file?';
    if (outcome.verdict === 'match') {
        if (runs.length === 1 && runs[0].first === 1 && runs[0].last === listingLines)
            return lines === 1 ? 'The pasted listing matches: its one line is the same.'
                : `The pasted listing matches: all ${count(lines, 'line')} are the same.`;
        return `The pasted lines match ${compared}.`;
    }
    const faults = [];
    if (groups.length > 0)
        faults.push(count(groups.length, 'group differs', 'groups differ'));
    if (unreadable.length > 0)
        faults.push(`${count(unreadable.length, 'pasted value')} cannot be read`);
    if (missing.length > 0)
        faults.push(`${count(missing.length, 'line is', 'lines are')} missing from the paste`);
    if (repeated.length + moved.length > 0)
        faults.push(`${count(repeated.length + moved.length, 'line is', 'lines are')} pasted twice or out of order`);
    const beyond = extra.before.length + extra.after.length + unplaced.length;
    if (beyond > 0)
        faults.push(`${count(beyond, 'pasted line has', 'pasted lines have')} no line in the listing`);
    const fromPhoto = checks.filter((told) => told.fromPhoto).length;
    const toCheck = [
        [checks.length - fromPhoto, (n) => ` ${count(n, 'pasted value matches', 'pasted values match')} only once a ` +
            'letter in it is read as the digit it looks like: check those by eye.'],
        [fromPhoto, (n) => ` ${count(n, 'value')} read from the photo ${n === 1 ? 'is' : 'are'} unsure: check ` +
            `${n === 1 ? 'it' : 'them'} by eye, beside ${n === 1 ? 'its' : 'their'} cut-out of the photo.`],
    ].filter(([n]) => n > 0).map(([n, say]) => say(n)).join('');
    if (outcome.verdict === 'check')
        return `No value differs from ${compared}.${toCheck}`;
    return `The pasted listing does not match: ${faults.join(', ')} (compared with ${compared}).${toCheck}`;
}

function skippedText(skipped) {
    return skipped === 0 ? ''
        : ` ${count(skipped, 'pasted line')} without values ${skipped === 1 ? 'was' : 'were'} skipped ` +
          '(blank lines, page headers and the like).';
}

// Pasted lines with no place in the listing, in stretches.
function unplacedItems({ extra, unplaced }, listingLines) {
    const stretches = (lines) => lines.reduce((all, line) => {
        const last = all[all.length - 1];
        if (last !== undefined && line === last[1] + 1)
            last[1] = line;
        else
            all.push([line, line]);
        return all;
    }, []);
    const range = ([first, last]) => lineRange(first, last).replace('line', 'pasted line');
    return [
        ...stretches(extra.before).map((s) => element('li', `${range(s)}: before the listing's first line.`)),
        ...stretches(extra.after).map((s) => element('li', `${range(s)}: past the listing's last line, line ${listingLines}.`)),
        ...stretches(unplaced).map((s) => element('li', `${range(s)}: ${s[0] === s[1] ? 'fits' : 'fit'} nowhere here in the listing.`)),
    ];
}

// onShow(line, place): a link to a line of the listing was activated.
export function createComparisonView({ comparison, offer, differences, lineDifferences, onShow }) {
    const reset = (verdict, text) => {
        comparison.textContent = text;
        for (const name of Object.keys(comparison.dataset))
            delete comparison.dataset[name];
        comparison.dataset.verdict = verdict;
        offer.hidden = true;
        differences.replaceChildren();
        lineDifferences.replaceChildren();
    };
    return {
        // Nothing pasted, or nothing yet to compare with: `text` says which.
        empty(text = '') {
            reset('', text);
        },
        // A comparison is under way, or waits for the listing: no verdict yet.
        busy(text = 'Comparing…') {
            reset('', text);
            delete comparison.dataset.verdict;
        },
        notAListing({ nonBlank, skipped }) {
            reset('not-a-listing', `This does not look like a listing: fewer than half of the ` +
                  `${count(nonBlank, 'non-blank line')} pasted are lines of values (three hex digits ` +
                  'each, such as 1F0).');
            comparison.dataset.skipped = String(skipped);
        },
        // cutOut(told): resolves with the URL of a value's cut-out of its
        // photo, or null; given where the text holds photos read. Where
        // the photo's reading disagrees too much (poor), nothing is listed.
        show(outcome, { skipped, listingLines, poor = false, cutOut = null }) {
            for (const image of differences.querySelectorAll('img.cut-out'))
                URL.revokeObjectURL(image.src);
            reset(outcome.verdict, verdictText(outcome, listingLines) + skippedText(skipped));
            Object.assign(comparison.dataset, {
                groups: String(outcome.groups.length),
                unreadable: String(outcome.unreadable.length),
                check: String(outcome.checks.length),
                fromLine: String(outcome.fromLine),
                skipped: String(skipped),
                ...(cutOut === null ? {} : { source: 'photo' }),
            });
            if (poor) {
                comparison.dataset.poor = '';
                comparison.textContent = 'Too many values read from the photo disagree with the listing to ' +
                    'list them: more than one in twenty. Take a sharper, straighter photo, in even light, ' +
                    'with the page filling it, and read it again; or correct the values in the box.';
                return;
            }
            if (outcome.fitsAddress !== null) {
                // Every group differs then; the groups that differ at the
                // other address are what counts, and listing again shows them.
                const address = hex3(outcome.fitsAddress);
                comparison.dataset.fitsAddress = address;
                comparison.append(` Most values differ from the listing by one and the same amount: the pasted ` +
                    `listing looks made at start address ${address} (or any address ending in ${address}; ` +
                    'they all give the same listing). List the file from there to see which groups differ then.');
                offer.textContent = `List again from start address ${address}`;
                offer.dataset.address = address;
                offer.hidden = false;
                return;
            }
            const told = [...outcome.groups.map((t) => ({ ...t, kind: 'differs' })),
                          ...outcome.unreadable.map((t) => ({ ...t, kind: 'unreadable' }))];
            if (told.length > LISTED_DIFFERENCES)
                comparison.append(` The first ${LISTED_DIFFERENCES} are listed below.`);
            const lines = [...outcome.missing, ...outcome.repeated.map(({ line, pasteLine }) => ({ line, repeated: pasteLine })),
                           ...outcome.moved.map(({ line, pasteLine }) => ({ line, moved: pasteLine }))]
                .map((t) => ({ ...t, kind: 'line' }));
            differences.replaceChildren(...byLine([...lines, ...told.slice(0, LISTED_DIFFERENCES)], onShow));
            if (outcome.checks.length > 0) {
                const checks = element('details');
                checks.append(element('summary', `${count(outcome.checks.length, 'value')} to check by eye`),
                              ...byLine(outcome.checks.slice(0, LISTED_DIFFERENCES).map((t) => ({ ...t, kind: 'check' })),
                                        onShow, cutOut));
                checks.open = outcome.checks.length <= 16;
                differences.append(checks);
            }
            lineDifferences.replaceChildren(...unplacedItems(outcome, listingLines));
        },
    };
}
