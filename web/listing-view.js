// Shows lines of the listing in the page: the first and the last, and the
// lines a comparison looked at, each beside its line number and file offset.
// The element's text is the tool's output for the lines shown, byte for byte:
// numbers, offsets and notes stand in attributes that the style shows.
import { shape } from './listing-text.js';
import { hex3 } from './words.js';

// A line is shown as two halves of eight values, side by side where there
// is room and one under the other on a narrow screen.
const halfChars = () => (shape.groupsPerLine / 2) * shape.valueChars;

function halfElement(text, firstPlace) {
    const half = document.createElement('span');
    half.className = 'half';
    half.dataset.firstPlace = String(firstPlace);
    half.textContent = text;
    return half;
}

function lineElement(number, text, widths) {
    const line = document.createElement('span');
    line.className = 'line';
    if (text === '') {
        // The empty line after a whole number of blocks: no values, no number.
        line.classList.add('empty');
        line.textContent = '\n';
        return line;
    }
    line.id = `line-${number}`;
    line.tabIndex = -1;
    line.dataset.n = String(number);
    line.dataset.number = String(number).padStart(widths.number);
    line.dataset.offset = String(shape.blockBytes * (number - 1)).padStart(widths.offset);
    const rest = text.slice(halfChars());
    line.append(halfElement(rest === '' ? `${text}\n` : text.slice(0, halfChars()), 1));
    if (rest !== '')
        line.append(halfElement(`${rest}\n`, 1 + shape.groupsPerLine / 2));
    return line;
}

function gapElement(first, last) {
    const gap = document.createElement('span');
    gap.className = 'gap';
    gap.dataset.note = first === last
        ? `… line ${first} is not shown; the download holds every line.`
        : `… lines ${first} to ${last} are not shown; the download holds every line.`;
    return gap;
}

// The values of a half, the marked ones in <mark> with what was pasted.
function markHalf(half, marks) {
    const text = half.textContent;
    const firstPlace = Number(half.dataset.firstPlace);
    const parts = [];
    let plain = '';
    for (let at = 0; at < text.length; at += shape.valueChars) {
        const place = firstPlace + at / shape.valueChars;
        const told = marks.get(place);
        if (told === undefined || at + 3 > text.length) {
            plain += text.slice(at, at + shape.valueChars);
            continue;
        }
        parts.push(document.createTextNode(plain));
        plain = text.slice(at + 3, at + shape.valueChars);
        const mark = document.createElement('mark');
        mark.textContent = text.slice(at, at + 3);
        mark.dataset.place = String(place);
        if (told.kind === 'check') {
            mark.className = 'check';
            mark.title = `pasted ${told.text}: to check by eye`;
        } else {
            mark.title = told.text !== undefined ? `pasted ${told.text}`
                : told.expected === null ? 'no value pasted' : `pasted ${hex3(told.expected)}`;
        }
        parts.push(mark);
    }
    parts.push(document.createTextNode(plain));
    half.replaceChildren(...parts);
}

export function createListingView(element) {
    // Line number to text, for every line shown; the lines of show() alone;
    // the element of every line shown.
    let shown = new Map();
    let base = new Map();
    let lines = new Map();
    let widths = null;

    // Puts every line shown in the element, in order and with a gap for the
    // lines between. A line already there stays as it is: the browser lays
    // out only what is new, not the thousands of lines around it.
    function render() {
        const numbers = [...shown.keys()].sort((a, b) => a - b);
        for (const [number, line] of lines) {
            if (!shown.has(number)) {
                line.remove();
                lines.delete(number);
            }
        }
        for (const gap of element.querySelectorAll(':scope > .gap'))
            gap.remove();
        let previous = null;
        numbers.forEach((number, i) => {
            let line = lines.get(number);
            if (line === undefined) {
                line = lineElement(number, shown.get(number), widths);
                lines.set(number, line);
                if (previous === null)
                    element.prepend(line);
                else
                    previous.after(line);
            }
            const before = i === 0 ? 0 : numbers[i - 1];
            if (number > before + 1)
                line.before(gapElement(before + 1, number - 1));
            previous = line;
        });
    }

    return {
        // `parts`: runs of lines, each { first, lines } (texts without line ends).
        show(parts) {
            this.clear();
            for (const { first, lines: texts } of parts)
                texts.forEach((text, i) => base.set(first + i, text));
            shown = new Map(base);
            const last = Math.max(0, ...base.keys());
            widths = { number: String(last).length, offset: String(shape.blockBytes * (last - 1)).length };
            render();
        },
        // Shows `lines` too (line number to text), until the next call; the
        // lines of show() stay. They lie within the lines of show(), whose
        // last is the listing's.
        showAlso(more) {
            const added = [...more].filter(([number]) => !base.has(number));
            if (added.length === 0 && shown.size === base.size)
                return;
            shown = new Map([...base, ...added]);
            render();
        },
        clear() {
            base = new Map();
            shown = new Map();
            lines = new Map();
            element.replaceChildren();
        },
        // Marks every value a comparison tells of on the lines shown, and
        // the lines missing from the paste; the text stays.
        mark({ groups, unreadable, checks, missing }) {
            const byLine = new Map();
            const add = (told, kind) => {
                if (told.listed !== null)
                    byLine.set(told.line, (byLine.get(told.line) ?? new Map()).set(told.place, { ...told, kind }));
            };
            groups.forEach((told) => add(told, 'differs'));
            unreadable.forEach((told) => add(told, 'differs'));
            checks.forEach((told) => add(told, 'check'));
            const missingLines = new Set(missing.map(({ line }) => line));
            for (const line of element.querySelectorAll('.line[data-n]')) {
                const n = Number(line.dataset.n);
                const marks = byLine.get(n);
                if (marks !== undefined)
                    line.querySelectorAll('.half').forEach((half) => markHalf(half, marks));
                if (marks !== undefined || missingLines.has(n))
                    line.classList.add('differs');
                line.classList.toggle('missing', missingLines.has(n));
            }
        },
        // Scrolls the listing box, and only it, to the first line marked,
        // once the browser has laid the lines out: asked before, where the
        // line lies would take a layout of thousands of lines at once.
        showFirstMark() {
            requestAnimationFrame(() => setTimeout(() => {
                const first = element.querySelector('.line.differs');
                if (first !== null)
                    element.scrollTop = first.offsetTop - element.clientHeight / 3;
            }));
        },
        // Brings line `line` into sight and to the focus, its value `place`
        // (or the line, when null) marked as the current one.
        reveal(line, place) {
            element.querySelector('.current')?.classList.remove('current');
            const shown = element.querySelector(`#line-${line}`);
            if (shown === null)
                return;
            const mark = place === null ? null : shown.querySelector(`mark[data-place="${place}"]`);
            (mark ?? shown).classList.add('current');
            shown.scrollIntoView({ block: 'center' });
            shown.focus({ preventScroll: true });
        },
        unmark() {
            for (const line of element.querySelectorAll('.line.differs')) {
                line.querySelectorAll('.half').forEach((half) => {
                    half.textContent = half.textContent;
                });
                line.classList.remove('differs', 'missing', 'current');
            }
        },
    };
}
