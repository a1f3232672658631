// The shape of the tool's listing text, as the page reads it back: each
// 128-byte block of the file is one line of up to 16 values, each value
// three upper-case hex digits and a space.

// The listing's shape, as the tool's module states it (learned once, when
// it has loaded: by the worker from the module, by the page from the worker):
// the bytes of a group and of a block, groups and characters of a line, the
// characters of a value, and a checksum's mask.
export const shape = {};
export function learnShape({ groupBytes, groupsPerLine, valueChars, checksumMask }) {
    Object.assign(shape, { groupBytes, groupsPerLine, valueChars, checksumMask, blockBytes: groupBytes * groupsPerLine,
                           lineChars: groupsPerLine * valueChars + 1 });
}
// Of a long listing the page shows this many first and last lines, and as
// many of those a comparison looked at.
export const SHOWN_LINES = 1000;

const NEWLINE = 10;

// The file offset and address of value `place` of line `line`, both from 1.
export function groupAt(line, place, startAddress) {
    const offset = shape.blockBytes * (line - 1) + shape.groupBytes * (place - 1);
    return { line, place, offset, address: (startAddress + offset) % 2 ** 32 };
}

// The lines of `text`, each without its line end; text after the last line
// end (none in the tool's output) is a line too.
export function splitLines(text) {
    const lines = text.split('\n');
    if (lines[lines.length - 1] === '')
        lines.pop();
    return lines;
}

// The values of a listing line as numbers.
export function lineValues(line) {
    const values = [];
    for (let at = 0; at + 3 <= line.length; at += shape.valueChars)
        values.push(parseInt(line.slice(at, at + 3), 16));
    return values;
}

// Reads listing text given as bytes, in pieces cut anywhere, and calls
// onLine(values, count) for every line of values: `values` (reused from line
// to line) holds its `count` values as numbers. Other lines are passed over.
export function createLineParser(onLine) {
    const digit = new Int8Array(256).fill(-1);
    for (let i = 0; i < 16; i++)
        digit['0123456789ABCDEF'.charCodeAt(i)] = i;
    const { groupsPerLine, lineChars, valueChars } = shape;
    const values = new Int32Array(groupsPerLine);
    const line = new Uint8Array(lineChars + 1);
    let used = 0;
    let overlong = false;
    const endLine = () => {
        let count = 0;
        let whole = !overlong && used % valueChars === 0 && used > 0;
        for (let at = 0; whole && at < used; at += valueChars) {
            const a = digit[line[at]];
            const b = digit[line[at + 1]];
            const c = digit[line[at + 2]];
            whole = a >= 0 && b >= 0 && c >= 0 && line[at + 3] === 32;
            values[count++] = (a << 8) | (b << 4) | c;
        }
        if (whole)
            onLine(values, count);
        used = 0;
        overlong = false;
    };
    return (bytes) => {
        for (let at = 0; at < bytes.length; at++) {
            const byte = bytes[at];
            if (byte === NEWLINE)
                endLine();
            else if (used < lineChars)
                line[used++] = byte;
            else
                overlong = true;
        }
    };
}
