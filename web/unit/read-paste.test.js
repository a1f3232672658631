// How a paste is read: what people put around the values is passed over,
// and text from PDFs and OCR programs is read as typed text is.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import './listing-shape.js';
import { UNREADABLE, isEmpty, looksLikeListing, readPaste, readToken } from '../read-paste.js';

const hex = (v) => v.toString(16).toUpperCase().padStart(3, '0');
// Three lines of 16 values, every value distinct; their first values do not
// count up like a column.
const lines = [0, 1, 2].map((n) => Array.from({ length: 16 }, (_, k) => (n * 997 + k * 61 + 5) & 0xfff));
const typed = (join = ' ', lineEnd = '\n') => lines.map((values) => values.map(hex).join(join)).join(lineEnd);
// The values of lines of zero bytes: their first values count up by 0x80.
const zeroLines = [0, 1, 2].map((n) => Array.from({ length: 16 }, (_, k) => (0x3200 + n * 128 + k * 8) & 0xfff));

const values = (text) => readPaste(text).valueLines.map(({ tokens }) => tokens.map((t) => t.value));

const same = [
    ['tabs, runs of spaces, indentation, no trailing space', `\t${typed('\t ')}`],
    ['CR LF', typed(' ', '\r\n')],
    ['CR alone', typed(' ', '\r')],
    ['U+2028 between lines', typed(' ', '\u2028')],
    ['U+2029 between lines', typed(' ', '\u2029')],
    ['NEL between lines', typed(' ', '\u0085')],
    ['a byte-order mark', `\ufeff${typed()}`],
    ['no-break and narrow no-break spaces', typed('\u00a0').replace(/\u00a0(\S+)$/gm, '\u202f$1')],
    ['a zero-width space after each value', typed('\u200b ')],
    ['zero-width joiners and soft hyphens in the values', typed(' ').replace(/(\S)(\S\S)/g, '$1\u00ad$2\u200d')],
    ['full-width digits and letters', typed().replace(/[0-9A-F]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 0xfee0))],
    ['full-width spaces', typed('\u3000')],
    ['commas between values', typed(', ')],
    ['commas without spaces', typed(',')],
    ['semicolons between values', typed(';')],
    ['a comment after a semicolon', typed().replace(/$/gm, ' ; checked')],
    ['a comment after #', typed().replace(/$/gm, '  # page 3')],
    ['a comment after //', typed().replace(/$/gm, '// ok')],
    ['words after the values', typed().replace(/$/gm, '   checked twice')],
    ['an address column with a colon', lines.map((v, n) => `${(0x3300 + 128 * n).toString(16)}: ${v.map(hex).join(' ')}`).join('\n')],
    ['an address column of 8 digits', lines.map((v, n) => `${(0x13300 + 128 * n).toString(16).padStart(8, '0')} ${v.map(hex).join(' ')}`).join('\n')],
    ['an address column of 4 digits on a single line', `3300 ${lines[0].map(hex).join(' ')}\n`],
    ['an address column of 3 digits', lines.map((v, n) => `${hex(0x100 + 128 * n)} ${v.map(hex).join(' ')}`).join('\n')],
    ['offsets in decimal', lines.map((v, n) => `${12800 + 128 * n} ${v.map(hex).join(' ')}`).join('\n')],
    ['a line-number column', lines.map((v, n) => `${101 + n}  ${v.map(hex).join(' ')}`).join('\n')],
    ['line numbers with a colon', lines.map((v, n) => `${9 + n}: ${v.map(hex).join(' ')}`).join('\n')],
    ['line numbers of two pages, half of their steps by one', lines.map((v, n) => `${[101, 102, 201][n]} ${v.map(hex).join(' ')}`)
        .join('\n')],
    ['a page header, a page number and blank lines',
     `GAME.BIN   Page 3\n\n${typed()}\n\n   - 3 -\nDEC PDP-11 object listing\nPage 3 of 101\n`],
];
for (const [name, text] of same) {
    test(`reads the values alike: ${name}`, () => {
        const read = values(text);
        assert.deepEqual(read, lines.slice(0, read.length));
        assert.equal(read.length, name.includes('single line') ? 1 : lines.length);
    });
}

test('the first values of lines of zero bytes count up by 0x80, and are values, not a column', () => {
    const text = zeroLines.map((v) => v.map(hex).join(' ')).join('\n');
    assert.deepEqual(values(text), zeroLines);
    assert.equal(readPaste(text).column, false);
    // With a column beside them, one line short of a value, it is one.
    const withColumn = zeroLines.map((v, n) => `${101 + n} ${v.slice(n === 1 ? 1 : 0).map(hex).join(' ')}`).join('\n');
    assert.deepEqual(values(withColumn), zeroLines.map((v, n) => v.slice(n === 1 ? 1 : 0)));
});

const tokens = [
    // token, value, read as another letter
    ['1f0', 0x1f0, false], ['FED', 0xfed, false], ['B00', 0xb00, false],
    ['8O1', 0x801, true], ['o0o', 0x000, true], ['Q10', 0x010, true],
    ['I2l', 0x121, true], ['|F|', 0x1f1, true], ['S5s', 0x555, true],
    ['G00', 0x600, true], ['Zz0', 0x220, true], ['T0E', 0x70e, true],
    ['8X1', UNREADABLE, false], ['DEAR', UNREADABLE, false], ['OOOO', UNREADABLE, false],
    ['g00', UNREADABLE, false], ['i00', UNREADABLE, false], ['1C', UNREADABLE, false],
];
for (const [text, value, read] of tokens) {
    test(`reads the token ${text}`, () => {
        assert.deepEqual(readToken(text), { text, value, read });
    });
}

test('a token that is not a value stays in its place', () => {
    const [line] = readPaste('CD1 8X1 CAF\n').valueLines;
    assert.deepEqual(line.tokens.map((t) => t.value), [0xcd1, UNREADABLE, 0xcaf]);
});

test('what is no listing, and what is nothing', () => {
    // Half of its lines hold a value (BAD), but only among words.
    assert.equal(looksLikeListing(readPaste('Dear colleague,\n\nthe listing is attached. It is BAD news: 8O1 pages.\n')),
                 false);
    assert.equal(isEmpty(readPaste(' \n\t\u200b\n')), true);
    assert.equal(isEmpty(readPaste('')), true);
    // Words after as many values are no comment: the line is a title.
    assert.equal(readPaste('FED BAD news today\n').valueLines.length, 0);
    assert.equal(readPaste('FED BAD news\n').valueLines.length, 1);
    // Exactly half of the non-blank lines hold values: a listing.
    assert.equal(looksLikeListing(readPaste(`Listing\n${typed().split('\n')[0]}`)), true);
    // Fewer than half: no listing.
    assert.equal(looksLikeListing(readPaste(`Listing of\nGAME.BIN\n${typed().split('\n')[0]}`)), false);
    // A line of values of which exactly half are values holds values.
    assert.equal(looksLikeListing(readPaste('CD1 8X1\nTitle')), true);
});
