// The listing's shape, learned from the tool's own module as the page learns
// it: the comparison's tests need the built module (the wasm preset's, or
// that of VANTREL_WEB_DIR).
import { readFileSync } from 'node:fs';
import { learnShape } from '../listing-text.js';
import { listingShapeOf } from '../lister.js';

const dir = process.env.VANTREL_WEB_DIR ?? new URL('../../build/wasm/web', import.meta.url).pathname;
learnShape(listingShapeOf(new WebAssembly.Module(readFileSync(`${dir}/vantrel.wasm`))));
