// Reads the values printed on a photo or scan of a listing page, on this
// machine: the reading engine, tesseract.js, runs in a worker of its own
// from the page's ocr/ folder (its worker, its WebAssembly core and a
// trimmed English model), loaded when a photo is first read. Nothing is
// fetched from anywhere else, and the photo goes nowhere.
import { pageGeometry } from './deskew.js';

const ENGINE = new URL('ocr/', import.meta.url).href;
// A value is three hex digits; O is read too, as printed zeros often are:
// with digits alone the engine drops more zeros than it reads.
const PRINTED = '0123456789ABCDEFO';
// A photo whose lines of text lie further apart than LARGE pixels is read
// shrunk to SHRUNK pixels between lines: a page at 300 dpi read so misreads
// few values, where read as it is, or at 200 dpi, thin fonts in a noisy
// photo lose one value in ten (shrinking evens the noise out). Photos of
// fewer pixels a line are read as they are: shrinking loses their detail.
const LARGE = 30;
const SHRUNK = 22;
// The page's turn and line spacing are found on a copy this long.
const GEOMETRY_SIDE = 1200;
// A value read again is cut out with this much of its height around it,
// less at its sides, which its neighbours are close to, and enlarged so,
// from the photo itself.
const CUT_MARGIN = { across: 0.15, up: 0.35 };
const REREAD_SCALE = 3;
// Tesseract's page segmentation: one block of text; a single line.
const ONE_BLOCK = '6';
const ONE_LINE = '7';
// Its thresholding: Sauvola's, which copes with uneven light.
const SAUVOLA = '2';

// The engine's worker, as a promise, and whom it tells how far it is.
let engine = null;

// What the engine says it does, in the page's words.
const STEPS = {
    'loading tesseract core': 'Loading the reading engine',
    'initializing tesseract': 'Starting the reading engine',
    'loading language traineddata': 'Loading its English model',
    'initializing api': 'Starting the reading engine',
    'recognizing text': 'Reading the values',
};

// onProgress(what, fraction) while it loads.
async function startEngine(onProgress) {
    const { default: Tesseract } = await import('./ocr/tesseract.esm.min.js');
    const worker = await Tesseract.createWorker('eng', Tesseract.OEM.LSTM_ONLY, {
        workerPath: `${ENGINE}worker.min.js`,
        corePath: ENGINE,
        langPath: ENGINE,
        workerBlobURL: false,
        // The service worker keeps the model; no second copy in IndexedDB.
        cacheMethod: 'none',
        gzip: true,
        logger: ({ status, progress }) => onProgress(STEPS[status] ?? status, progress),
    });
    return worker;
}

function engineWorker(onProgress) {
    if (engine === null) {
        const started = { onProgress };
        started.worker = startEngine((step, fraction) => started.onProgress(step, fraction)).catch((error) => {
            engine = null;
            throw new Error(`the reading engine could not be loaded: ${error?.message ?? error}`);
        });
        engine = started;
    }
    engine.onProgress = onProgress;
    return engine.worker;
}

// Stops whatever the engine does; the next photo loads it anew.
export function stopReading() {
    const stopping = engine;
    engine = null;
    stopping?.worker.then((worker) => worker.terminate(), () => {});
}

// The photo turned straight, at its reading size: { photo, angle, scale,
// width, height }. The words' boxes are in its pixels; their cut-outs are
// drawn from the photo itself, at its full resolution.
async function straightened(file) {
    const photo = await createImageBitmap(file);
    const { angle, lineSpacing } = geometry(photo);
    const scale = lineSpacing > LARGE ? SHRUNK / lineSpacing : 1;
    return { photo, angle, scale, width: Math.round(photo.width * scale), height: Math.round(photo.height * scale) };
}

// Draws the straightened page's part from (x, y), `magnify` times its
// size, into a canvas of `width` by `height`.
function drawPage(page, x, y, magnify, width, height) {
    const canvas = new OffscreenCanvas(Math.max(1, Math.round(width)), Math.max(1, Math.round(height)));
    const context = canvas.getContext('2d');
    // Shrunk evenly, every pixel of the photo counting, whatever draws it.
    context.imageSmoothingQuality = 'high';
    context.fillStyle = 'white';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.scale(magnify, magnify);
    context.translate(page.width / 2 - x, page.height / 2 - y);
    context.rotate(-page.angle);
    context.drawImage(page.photo, -page.width / 2, -page.height / 2, page.width, page.height);
    return canvas;
}

// The page's turn, and its line spacing in the photo's pixels.
function geometry(bitmap) {
    const scale = Math.min(1, GEOMETRY_SIDE / Math.max(bitmap.width, bitmap.height));
    const [width, height] = [Math.round(bitmap.width * scale), Math.round(bitmap.height * scale)];
    const context = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0, width, height);
    const rgba = context.getImageData(0, 0, width, height).data;
    const grey = new Uint8Array(width * height);
    for (let at = 0; at < grey.length; at++)
        grey[at] = (rgba[4 * at] + rgba[4 * at + 1] + rgba[4 * at + 2]) / 3;
    const { angle, lineSpacing } = pageGeometry(grey, width, height);
    return { angle, lineSpacing: lineSpacing / scale };
}

// Reads one photo (a File or Blob). Gives { page, lines }: `page` the
// straightened photo that the words' boxes refer to (closePage lets it
// go), and lines of words,
// each { text, box: { x0, y0, x1, y1 }, confidence, symbols: [{ text,
// confidence }] }.
export async function readPhoto(file, onProgress = () => {}) {
    const worker = await engineWorker(onProgress);
    const page = await straightened(file);
    // Set anew for every page: what a value read again alone sets outlives
    // that reading, whatever the engine restores after it.
    await worker.setParameters({
        tessedit_char_whitelist: `${PRINTED} `,
        tessedit_pageseg_mode: ONE_BLOCK,
        thresholding_method: SAUVOLA,
    });
    const image = await drawPage(page, 0, 0, 1, page.width, page.height).convertToBlob();
    const { data } = await worker.recognize(image, {}, { blocks: true, text: false });
    const lines = (data.blocks ?? []).flatMap((block) => block.paragraphs.flatMap((p) => p.lines)).map((line) =>
        line.words.map((word) => ({
            text: word.text,
            box: word.bbox,
            confidence: word.confidence,
            symbols: word.symbols.map(({ text, confidence }) => ({ text, confidence })),
        })));
    return { page, lines };
}

// A box's cut-out of the page, with a margin, enlarged: as it is read
// again, and as it is shown.
export function cutOut(page, box, magnify = REREAD_SCALE) {
    const height = box.y1 - box.y0;
    const [across, up] = [height * CUT_MARGIN.across, height * CUT_MARGIN.up];
    return drawPage(page, box.x0 - across, box.y0 - up, magnify, (box.x1 - box.x0 + 2 * across) * magnify,
                    (height + 2 * up) * magnify);
}

// Lets a page's photo go.
export const closePage = (page) => page.photo.close();

// Reads what a box of the page holds again, enlarged, as a single line:
// the engine reads a value alone better than among its neighbours. Gives
// it as readPhoto gives a word.
export async function rereadBox(page, box) {
    const worker = await engineWorker(() => {});
    const image = await cutOut(page, box).convertToBlob();
    const { data } = await worker.recognize(image, { tessedit_pageseg_mode: ONE_LINE }, { blocks: true, text: false });
    const words = (data.blocks ?? []).flatMap((b) => b.paragraphs.flatMap((p) => p.lines.flatMap((l) => l.words)));
    return {
        text: words.map((word) => word.text).join('').replaceAll(' ', ''),
        confidence: Math.min(100, ...words.map((word) => word.confidence)),
        symbols: words.flatMap((word) => word.symbols.map(({ text, confidence }) => ({ text, confidence }))),
    };
}
