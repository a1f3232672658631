// Lists any range of whole blocks of a file, a slice at a time, with the
// tool's own code in its WebAssembly module (cli/wasm_exports.cpp): the text
// of a run of whole blocks is their lines of the listing, and the slice that
// ends the file adds the listing's last line. So any lines can be had without
// the rest of the listing, and a long listing never has to be held.
import { SLICE_BYTES, readSlices } from './file-slices.js';

// What the module's library code asks of the system: nothing. Of whatever
// it imports (the command line program's system calls) the C library's
// start-up asks for the directories it may open, which are none here
// (EBADF); every other call is not there (ENOSYS).
const NO_DIRECTORY = 8;
const NOT_HERE = 52;

// An instance of the module for one job, its start never run.
function instantiate(module) {
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
        imports[from] ??= {};
        imports[from][name] = name === 'fd_prestat_get' ? () => NO_DIRECTORY : () => NOT_HERE;
    }
    return new WebAssembly.Instance(module, imports).exports;
}

// The start address as the tool reads it.
export function scanStartAddress(module, text) {
    const tool = instantiate(module);
    const bytes = new TextEncoder().encode(text);
    const at = tool.allocate(bytes.length);
    new Uint8Array(tool.memory.buffer, at, bytes.length).set(bytes);
    return tool.scan_start_address(at, bytes.length) >>> 0;
}

// The listing's shape as the module states it: { groupBytes, groupsPerLine,
// valueChars, checksumMask }.
export function listingShapeOf(module) {
    const tool = instantiate(module);
    const [groupBytes, groupsPerLine, valueChars, checksumMask] =
        new Uint32Array(tool.memory.buffer, tool.listing_shape(), 4);
    return { groupBytes, groupsPerLine, valueChars, checksumMask };
}

// Lists bytes [from, to) of `file` (from the start of a block; to the end of
// one, or the file's end) with the first group at `startAddress` + from.
// onText(bytes) gets the text as it comes, as views valid during the call
// only; onProgress(position) the file position now and then; isCancelled()
// is asked between slices. Returns { status: 0 }, { status: 1, message }
// when a slice cannot be read (in the words the tool has for it), or
// { cancelled: true }. readSlice reads the slices (see file-slices.js).
export async function listBytes({ module, file, startAddress, from, to, onText, readSlice,
                                  onProgress = () => {}, isCancelled = () => false }) {
    const tool = instantiate(module);
    const input = tool.allocate(SLICE_BYTES);
    const output = tool.allocate(tool.text_bytes(SLICE_BYTES));
    const slices = from < to ? readSlices(file, from, to, readSlice)
        : [{ start: from, end: to, bytes: new Uint8Array(0) }];
    for await (const slice of slices) {
        if (isCancelled())
            return { cancelled: true };
        if (slice.error)
            return { status: 1, message: `${slice.start === 0 ? 'cannot open' : 'cannot read'} ${file.name}` };
        new Uint8Array(tool.memory.buffer, input, slice.bytes.length).set(slice.bytes);
        const length = tool.format_text(input, slice.bytes.length, (startAddress + slice.start) % 2 ** 32,
                                        slice.end === file.size ? 1 : 0, output);
        onText(new Uint8Array(tool.memory.buffer, output, length));
        onProgress(slice.end);
    }
    return { status: 0 };
}
