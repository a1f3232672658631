// Runs a WASI command under Node.js: node wasi-run.mjs MODULE.wasm ARGS...
// Standard input, output and error are the process's own, and the command's
// exit status is this one's. --no-warnings keeps Node's note that WASI is
// experimental off standard error, which belongs to the command.
//
// The guest sees the host's file system under the same names: the root is
// its one preopened directory, and PWD names the working directory, from
// which the tool looks up a relative name, links and ".." taken as natively.
// Where the working directory is gone or not named in UTF-8, PWD is empty:
// absolute names still open, relative ones do not, as the guest cannot
// name the directory they would be looked up from.
// Arguments reach the guest as UTF-8: a name that is not valid UTF-8 cannot
// be passed.
import { readFileSync, realpathSync } from 'node:fs';
import { WASI } from 'node:wasi';

// The global process, not an import of node:process: the import reads every
// property, process.stdout too, which makes a pipe on standard output
// non-blocking, and the command's writes to it would then fail when it is full.
const [module_path, ...args] = process.argv.slice(2);
if (module_path === undefined) {
    process.stderr.write('usage: wasi-run MODULE.wasm [ARGS...]\n');
    process.exit(2);
}

// The working directory by its bytes: process.cwd() gives text, with U+FFFD
// for bytes that are not UTF-8, which would name another directory, and
// fails where the directory is gone. Empty where it cannot be named.
function workingDirectory() {
    try {
        const bytes = realpathSync.native('.', { encoding: 'buffer' });
        const text = bytes.toString();
        return Buffer.from(text).equals(bytes) ? text : '';
    } catch {
        return '';
    }
}

const wasi = new WASI({ version: 'preview1', args: [module_path, ...args],
                        env: { PWD: workingDirectory() }, preopens: { '/': '/' },
                        returnOnExit: true });
const module = await WebAssembly.compile(readFileSync(module_path));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
// Not process.exit(), which would look at process.stdout as well.
process.exitCode = wasi.start(instance);
