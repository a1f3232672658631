// Reads a pasted listing as people type, paste or copy it out of a scanned
// book: into lines of values, each value three hex digits. What people add
// around the values is passed over: page headers, blank lines, a column of
// addresses or line numbers, comments after the values, commas between them.
// Plain logic over text; nothing here knows the listing it is compared with.

// Stands for a pasted token that is not a value.
export const UNREADABLE = -1;

const VALUE = /^[0-9A-Fa-f]{3}$/;
// A token that could be a value typed wrong (8X1): three letters or digits.
const VALUE_SHAPED = /^[0-9A-Za-z|]{3}$/;
// Letters that people and OCR programs put for digits. The hex letters A-F
// are values of their own: a B printed for an 8 is an ordinary difference.
const MISREAD = { O: '0', o: '0', Q: '0', I: '1', l: '1', '|': '1', S: '5', s: '5', G: '6', Z: '2', z: '2',
                  T: '7' };
const MISREAD_LETTERS = /[OoQIl|SsGZzT]/g;

// Text from a PDF or an OCR program: full-width letters and digits as plain
// ones (NFKC, which also makes every no-break space a space), zero-width
// characters and soft hyphens gone, Unicode's line and paragraph separators
// and NEL as line ends.
function normalize(text) {
    return text.normalize('NFKC')
        .replace(/[\u00ad\u180e\u200b-\u200d\u2060\ufeff]/g, '')
        .replace(/[\u0085\u2028\u2029]/g, '\n');
}

// A token as a value: as it stands, or once the letters above are read as
// the digits they stand for (`read` then says so), or UNREADABLE.
export function readToken(text) {
    if (VALUE.test(text))
        return { text, value: parseInt(text, 16), read: false };
    const asDigits = text.length === 3 ? text.replace(MISREAD_LETTERS, (letter) => MISREAD[letter]) : '';
    if (VALUE.test(asDigits))
        return { text, value: parseInt(asDigits, 16), read: true };
    return { text, value: UNREADABLE, read: false };
}

// A line's tokens, without what a comment marker starts (#, //, and a ; that
// does not stand between single values, as in CD1;BDD;CAF).
function splitTokens(line) {
    let text = line.replace(/(#|\/\/).*$/, '');
    const pieces = text.split(';');
    const separates = pieces.every((piece) => piece.trim().split(/[\s,]+/).filter(Boolean).length <= 1);
    if (!separates)
        text = pieces[0];
    return text.split(/[\s,;]+/).filter(Boolean);
}

// A leading column that counts up line by line: addresses by 0x80 (or 128
// in decimal), in any width, or line numbers by 1. `parse` gives a column
// token's number, or null.
const hexNumber = (text) => (/^[0-9A-Fa-f]{1,8}$/.test(text) ? parseInt(text, 16) : null);
const decimalNumber = (text) => (/^\d{1,10}$/.test(text) ? Number(text) : null);
const COLUMNS = [
    { parse: hexNumber, step: 0x80 },
    { parse: decimalNumber, step: 128 },
    { parse: decimalNumber, step: 1 },
];
const COLON_COLUMN = /^[0-9A-Fa-f]+:$/;

const steps = (column, a, b) => {
    const [x, y] = [column.parse(a), column.parse(b)];
    return x !== null && y !== null && (y - x) % 2 ** 32 === column.step;
};

// The column that the first tokens of the lines form, or null. The first
// values of a listing can count up by 0x80 too (a block of zero bytes does),
// so a column also needs more lines of 17 tokens than of 16.
function leadingColumn(lines) {
    const candidates = lines.filter((tokens) => tokens.length >= 2);
    const pairs = candidates.length - 1;
    const full = candidates.filter((tokens) => tokens.length === 17).length;
    const plain = candidates.filter((tokens) => tokens.length === 16).length;
    let best = null;
    let bestCount = 0;
    for (const column of COLUMNS) {
        let count = 0;
        for (let i = 0; i < pairs; i++)
            count += steps(column, candidates[i][0], candidates[i + 1][0]) ? 1 : 0;
        if (count > bestCount)
            [best, bestCount] = [column, count];
    }
    return best !== null && 2 * bestCount >= pairs && full > plain ? best : null;
}

// Whether the first token is a column: one with a colon always; a hex
// number wider than a value before 16 values; else one of `column`.
function isColumnToken(tokens, column) {
    const first = tokens[0];
    if (tokens.length < 2)
        return false;
    return COLON_COLUMN.test(first) || (tokens.length === 17 && /^[0-9A-Fa-f]{4,8}$/.test(first)) ||
        (column !== null && column.parse(first) !== null);
}

// Words after the last value (`checked`, `ok page 3`) are a comment when
// fewer than the values before them: a title with one hex word is not.
function withoutComment(tokens) {
    let last = tokens.length - 1;
    while (last >= 0 && tokens[last].value === UNREADABLE)
        last--;
    const after = tokens.length - 1 - last;
    if (after === 0 || VALUE_SHAPED.test(tokens[last + 1].text))
        return tokens;
    const values = tokens.slice(0, last + 1).filter((token) => token.value !== UNREADABLE).length;
    return values > after ? tokens.slice(0, last + 1) : tokens;
}

// A line of values holds more values than other tokens, or values and only
// tokens shaped like them (8X1); any other line (a page header or number,
// "Page 100", a title with a word that is also a value) is skipped.
function isValueLine(tokens) {
    const values = tokens.filter((token) => token.value !== UNREADABLE).length;
    return 2 * values > tokens.length ||
        (values > 0 && tokens.every((token) => token.value !== UNREADABLE || VALUE_SHAPED.test(token.text)));
}

// The paste as { valueLines, skipped, nonBlank, column }: valueLines holds
// { pasteLine, tokens } for every line of values (pasteLine from 1; each
// token { text, value, read, at }, `at` its place among the line's words
// from 0, a token that is no value staying in its place as UNREADABLE); skipped counts the other lines, nonBlank the lines that
// hold anything. Blank lines at the very end are no lines at all: a trailing
// line end, or the empty line that ends a whole number of blocks.
// The lines of a paste as they are numbered, from 1.
export const pasteLines = (text) => normalize(text).split(/\r\n|\r|\n/);

export function readPaste(text) {
    const lines = pasteLines(text);
    while (lines.length > 0 && lines[lines.length - 1].trim() === '')
        lines.pop();
    const split = lines.map(splitTokens);
    const column = leadingColumn(split);
    const valueLines = [];
    let skipped = 0;
    split.forEach((words, i) => {
        const first = isColumnToken(words, column) ? 1 : 0;
        const tokens = withoutComment(words.slice(first).map((word, k) => ({ ...readToken(word), at: first + k })));
        if (tokens.length > 0 && isValueLine(tokens))
            valueLines.push({ pasteLine: i + 1, tokens });
        else
            skipped++;
    });
    const nonBlank = lines.filter((line) => line.trim() !== '').length;
    return { valueLines, skipped, nonBlank, column: column !== null };
}

// Nothing pasted; or text of which fewer than half of the non-blank lines
// hold values, which is no listing. A line of prose with a word that is
// also a value (BAD, FED) holds no values in this sense: mostly they must be.
export const isEmpty = (paste) => paste.nonBlank === 0;
export function looksLikeListing(paste) {
    const holdingValues = paste.valueLines.filter(({ tokens }) =>
        2 * tokens.filter((token) => token.value !== UNREADABLE).length >= tokens.length);
    return 2 * holdingValues.length >= paste.nonBlank;
}

// The values of each line of values, UNREADABLE where a token is not one.
export const pastedValues = (paste) => paste.valueLines.map(({ tokens }) => tokens.map((token) => token.value));
