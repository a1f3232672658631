// The tool's WebAssembly module, loaded once, and the jobs the page gives
// it, one at a time and away from the page's thread: the listing to show,
// the comparison with a pasted one, and the download, each made by the
// tool's own code over slices of the file (lister.js).
import { LISTED_DIFFERENCES, comparePaste } from './compare.js';
import { SHOWN_LINES, createLineParser, learnShape, lineValues, shape, splitLines } from './listing-text.js';
import { readThrough } from './file-slices.js';
import { listBytes, listingShapeOf, scanStartAddress } from './lister.js';

// A listing up to this long is kept whole for the page to show; past it,
// only its first and last lines.
const WHOLE_BYTES = 1024 * 1024;
const PROGRESS_MS = 100;
const NEWLINE = 10;
// A download is listed and written to disk this much of the file at a time.
const PIECE_BYTES = 16 * 1024 * 1024;

let tool = null;
let queue = Promise.resolve();
const cancelled = new Set();

async function loadModule() {
    const response = await fetch('vantrel.wasm');
    if (!response.ok)
        throw new Error(`vantrel.wasm: ${response.status} ${response.statusText}`);
    return WebAssembly.compile(await response.arrayBuffer());
}

// The worker that reads the file while this one lists, once it has loaded.
function startReader() {
    return new Promise((resolve, reject) => {
        const reader = new Worker(new URL('reader.js', import.meta.url), { type: 'module' });
        reader.addEventListener('message', () => resolve(reader), { once: true });
        reader.addEventListener('error', () => reject(new Error('its reader (reader.js) could not be loaded')));
    });
}

// The first WHOLE_BYTES of the text and its last lines; the rest is only
// counted. The text comes a slice of the file at a time. Every line before
// the last is a whole line long, so the lines are counted by the tail's line
// ends: a listing that ends with an empty line ends with two of them.
function headAndTail() {
    // The last lines, which the page shows, and one more, in which the
    // first of them starts.
    const tailBytes = (SHOWN_LINES + 1) * shape.lineChars;
    let head = new Uint8Array(0);
    let tail = new Uint8Array(0);
    let total = 0;
    const joined = (a, b) => {
        const both = new Uint8Array(a.length + b.length);
        both.set(a);
        both.set(b, a.length);
        return both;
    };
    return {
        add(bytes) {
            total += bytes.length;
            if (head.length < WHOLE_BYTES)
                head = joined(head, bytes.subarray(0, WHOLE_BYTES - head.length));
            tail = joined(tail.subarray(Math.max(0, tail.length + bytes.length - tailBytes)),
                          bytes.subarray(Math.max(0, bytes.length - tailBytes)));
        },
        finish() {
            const decoder = new TextDecoder();
            // The kept tail may start within a line; the shown one does not.
            const tailText = total > tail.length ? tail.subarray(tail.indexOf(NEWLINE) + 1) : tail;
            const tailFirst = (total - tailText.length) / shape.lineChars + 1;
            const tailLineEnds = tailText.reduce((n, byte) => n + (byte === NEWLINE ? 1 : 0), 0);
            const emptyLine = total > 0 && tailText[tailText.length - 1] === NEWLINE &&
                (total === 1 || tailText[tailText.length - 2] === NEWLINE);
            return {
                bytes: total,
                whole: total <= WHOLE_BYTES,
                head: decoder.decode(head),
                tail: decoder.decode(tailText),
                tailFirst,
                lines: tailFirst - 1 + tailLineEnds - (emptyLine ? 1 : 0),
                emptyLine,
            };
        },
    };
}

// Posts the file position at most every PROGRESS_MS.
function progressReporter(id, size) {
    let last = 0;
    return (position) => {
        const now = performance.now();
        if (now - last >= PROGRESS_MS || position === size) {
            last = now;
            postMessage({ type: 'progress', id, done: position, total: size });
        }
    };
}

// Lists bytes of the job's file with the tool loaded.
const listWith = (job, fields) => listBytes({ ...job, module: tool.module, readSlice: tool.readSlice, ...fields });

// The bytes of lines first to last (from 1) of a file of `size` bytes.
function lineBytes(first, last, size) {
    return { from: Math.min(size, shape.blockBytes * (first - 1)), to: Math.min(size, shape.blockBytes * last) };
}

// The text of lines first to last (from 1) of the listing.
async function listLines(job, first, last) {
    const { from, to } = lineBytes(first, last, job.file.size);
    // Every line and the empty one after them.
    const text = blobBuilder();
    const run = await listWith(job, { from, to, onText: text.add });
    const lines = await text.finish().text();
    failIfNotWhole(run);
    return { ...run, text: lines };
}

// A run that stopped, as when the file can no longer be read, gives no lines
// to compare with.
function failIfNotWhole(run) {
    if (run.status !== 0 && !run.cancelled)
        throw new Error(run.message);
}

const jobs = {
    // The listing to show: its first and last lines, its length, how it ended.
    async list(job) {
        const started = performance.now();
        const startAddress = scanStartAddress(tool.module, job.address);
        const text = headAndTail();
        const run = await listWith(job, { startAddress, from: 0, to: job.file.size, onText: text.add });
        if (run.cancelled)
            return run;
        return { ...run, ...text.finish(), startAddress, seconds: (performance.now() - started) / 1000 };
    },

    // The pasted text read, and compared with the listing when the job
    // names its file: the comparison, the text of the lines to show with it,
    // and the bytes of the groups that differ.
    async compare(job) {
        if (job.file === undefined)
            return comparePaste(job.text, null);
        const texts = new Map();
        const stopped = new Error('stopped');
        const compared = await comparePaste(job.text, {
            listingLines: job.listingLines,
            startAddress: job.startAddress,
            async linesFrom(first, last) {
                const listed = await listLines(job, first, last);
                if (listed.cancelled)
                    throw stopped;
                const lines = splitLines(listed.text).slice(0, last - first + 1);
                lines.forEach((text, k) => texts.set(first + k, text));
                return lines.map(lineValues);
            },
            async passOver(add) {
                const run = await listWith(job, { from: 0, to: job.file.size, onText: createLineParser(add) });
                failIfNotWhole(run);
                return !run.cancelled;
            },
        }).catch((error) => {
            if (error === stopped)
                return { cancelled: true };
            throw error;
        });
        if (compared.outcome === undefined)
            return compared;
        const shown = shownLines(compared.outcome, texts);
        await addFileBytes(job.file, compared.outcome.groups.slice(0, LISTED_DIFFERENCES));
        return { ...compared, shown };
    },

    // The whole listing written to a file the user picked, a piece at a
    // time: only one piece's text is ever held.
    async save(job) {
        const writable = await job.handle.createWritable();
        for (let from = 0; ; from += PIECE_BYTES) {
            const to = Math.min(job.file.size, from + PIECE_BYTES);
            const text = blobBuilder();
            const run = await listWith(job, { from, to, onText: text.add });
            if (run.cancelled) {
                await writable.abort();
                return run;
            }
            await writable.write(text.finish());
            if (run.status !== 0 || to === job.file.size) {
                await writable.close();
                return { ...run, savedAs: job.handle.name };
            }
        }
    },

    // The whole listing as a Blob, for a download or the clipboard where no
    // file can be written to as it comes.
    async assemble(job) {
        const text = blobBuilder();
        const run = await listWith(job, { from: 0, to: job.file.size, onText: text.add });
        return { ...run, blob: text.finish() };
    },
};

// The lines a comparison looked at, to show beside the listing's first and
// last: all of them, or of a long paste those that it tells of.
function shownLines(outcome, texts) {
    const compared = [...texts].filter(([line]) =>
        outcome.runs.some(({ first, last }) => line >= first && line <= last));
    if (compared.length <= SHOWN_LINES)
        return compared;
    const told = new Set([...outcome.groups, ...outcome.unreadable, ...outcome.checks, ...outcome.missing]
        .map(({ line }) => line));
    return compared.filter(([line]) => told.has(line)).slice(0, SHOWN_LINES);
}

// The file's bytes of each group, as `bytes`: fewer than 8 at the file's
// end, none past it.
async function addFileBytes(file, groups) {
    const blocks = new Map();
    for (const group of groups) {
        const { blockBytes } = shape;
        const block = Math.floor(group.offset / blockBytes);
        if (!blocks.has(block))
            blocks.set(block, new Uint8Array(await file.slice(block * blockBytes, (block + 1) * blockBytes).arrayBuffer()));
        const at = group.offset % blockBytes;
        group.bytes = [...blocks.get(block).subarray(at, at + 8)];
    }
}

// Text gathered into a Blob, a part for each slice's text, copied out of
// the module's memory as it comes.
function blobBuilder() {
    const parts = [];
    return {
        add: (bytes) => parts.push(new Blob([bytes])),
        finish: () => new Blob(parts, { type: 'text/plain' }),
    };
}

async function runJob(job) {
    const { id } = job;
    const isCancelled = () => cancelled.has(id);
    try {
        if (tool === null)
            throw new Error('the tool is not loaded');
        const onProgress = progressReporter(id, job.file?.size ?? 0);
        const result = isCancelled() ? { cancelled: true }
            : await jobs[job.type]({ ...job, isCancelled, onProgress });
        postMessage({ ...result, type: 'result', id });
    } catch (error) {
        postMessage({ type: 'error', id, message: String(error?.message ?? error) });
    } finally {
        cancelled.delete(id);
    }
}

async function load() {
    try {
        const reader = startReader();
        const module = await loadModule().catch((error) => {
            throw new Error(`its WebAssembly module could not be loaded: ${error?.message ?? error}`);
        });
        tool = { module, readSlice: readThrough(await reader) };
        const listingShape = listingShapeOf(module);
        learnShape(listingShape);
        postMessage({ type: 'ready', shape: listingShape });
    } catch (error) {
        postMessage({ type: 'unavailable', message: String(error?.message ?? error) });
    }
}

onmessage = ({ data }) => {
    if (data.type === 'cancel')
        cancelled.add(data.id);
    else if (data.type === 'load')
        queue = queue.then(load);
    else
        queue = queue.then(() => runJob(data));
};
