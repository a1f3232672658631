// The page: chooses the file and the start address, has the tool list it
// (tool.js), shows the listing (listing-view.js), saves or copies it
// (save.js) and compares it with a pasted listing (in the worker, shown by
// comparison-view.js) or with photos of printed pages (photo-reader.js,
// photo-compare.js).
import { createComparisonView } from './comparison-view.js';
import { SHOWN_LINES, learnShape, splitLines } from './listing-text.js';
import { createListingView } from './listing-view.js';
import { appendPhoto, comparePhotoText } from './photo-compare.js';
import { closePage, cutOut, readPhoto, rereadBox, stopReading } from './photo-reader.js';
import { COPY_LIMIT, copyListing, saveListing } from './save.js';
import { startTool } from './tool.js';
import { count, hex8, size } from './words.js';

const COMPARE_DELAY_MS = 250;

const $ = (id) => document.getElementById(id);
const page = {
    form: $('choose'), file: $('file'), address: $('start-address'), cancel: $('cancel'),
    progressArea: $('progress-area'), progressLabel: $('progress-label'), progress: $('progress'),
    progressText: $('progress-text'), message: $('message'), status: $('status'), startUsed: $('start-used'),
    download: $('download'), copy: $('copy'), copyStatus: $('copy-status'), listing: $('listing'),
    expected: $('expected'), toolState: $('tool-state'), offline: $('offline'),
};
const listingView = createListingView(page.listing);
const comparisonView = createComparisonView({
    comparison: $('comparison'), offer: $('offer'), differences: $('differences'),
    lineDifferences: $('line-differences'), onShow: (line, place) => listingView.reveal(line, place),
});

let chosen = null; // the File
let listing = null; // the latest finished listing, with its file and address
let activity = null; // what the progress bar shows and the Stop button stops
let comparing = 0; // the number of the latest comparison
let photos = []; // the photos read into the compare box, as photo-compare.js has them
let readingPhoto = 0; // the number of the latest photo read

function showMessage(text) {
    page.message.textContent = text;
    page.message.hidden = text === '';
}

function showProgress(label, fraction, text) {
    page.progressArea.hidden = false;
    page.progressLabel.textContent = label;
    page.progress.value = fraction;
    page.progressText.textContent = text;
}

// Does `work` with the progress bar and the Stop button: work(runJob,
// progress) runs its jobs of the tool through runJob(type, fields), which
// resolves with a job's result, and tells how far it is with
// progress(fraction, text). Stop cancels the job under way and calls
// onStop. A later activity takes the bar over.
async function withProgress(kind, label, total, work, onStop = () => {}) {
    const current = { kind, job: null, onStop };
    activity = current;
    showProgress(label, 0, '');
    page.cancel.hidden = false;
    const progress = (fraction, text) => activity === current && showProgress(label, fraction, text);
    const runJob = (type, fields) => {
        current.job = tool.run(type, fields, {
            onProgress: (done, all) => progress(all === 0 ? 1 : done / all, `${size(done)} of ${size(all)}`),
        });
        return current.job.done;
    };
    progress(0, total === null ? '' : `${size(0)} of ${size(total)}`);
    try {
        return await work(runJob, progress);
    } finally {
        if (activity === current) {
            activity = null;
            page.cancel.hidden = true;
            page.progressArea.hidden = true;
        }
    }
}

// Stops the current activity, or only one of `kind`.
function stop(kind = null) {
    if (activity === null || (kind !== null && activity.kind !== kind))
        return;
    if (activity.job !== null)
        tool.cancel(activity.job.id);
    activity.onStop();
}

const tool = startTool({
    onState(state, detail) {
        if (state === 'ready') {
            learnShape(detail);
            page.toolState.textContent = 'The tool is loaded and ready.';
            if (page.message.dataset.about === 'tool')
                showMessage('');
        } else if (state === 'slow' || state === 'unavailable') {
            showMessage(state === 'slow' ? 'The tool is taking long to load…'
                : `The page could not load the tool: ${detail}. Reload the page to try again.`);
            page.message.dataset.about = 'tool';
            if (state === 'unavailable')
                page.listing.dataset.state = 'failed';
        }
    },
});

function setListingState(state) {
    page.listing.dataset.state = state;
    const done = state === 'done';
    page.download.hidden = !done;
    page.copy.hidden = !done;
}

async function list() {
    if (chosen === null)
        return;
    stop();
    const file = chosen;
    const address = page.address.value;
    const started = performance.now();
    listing = null;
    listingView.clear();
    setListingState('running');
    showMessage('');
    page.startUsed.textContent = '';
    page.copyStatus.textContent = '';
    page.status.textContent = `Listing ${file.name}…`;
    compare();
    try {
        const result = await withProgress('list', 'Listing the file', file.size,
                                          (runJob) => runJob('list', { file, address }));
        if (result.cancelled)
            return;
        show({ ...result, file, address });
        page.status.dataset.seconds = ((performance.now() - started) / 1000).toFixed(3);
        compare();
    } catch (error) {
        setListingState('failed');
        showMessage(`The listing could not be made: ${error.message}`);
    }
}

// The lines the listing shows: all of a short one, else the first and last.
function shownParts(run) {
    const ending = run.emptyLine ? 1 : 0;
    if (run.whole)
        return [{ first: 1, lines: splitLines(run.head).slice(0, run.lines + ending) }];
    const tail = splitLines(run.tail);
    return [{ first: 1, lines: splitLines(run.head).slice(0, SHOWN_LINES) },
            { first: run.tailFirst + tail.length - Math.min(SHOWN_LINES, tail.length),
              lines: tail.slice(-SHOWN_LINES) }];
}

function show(run) {
    listing = run;
    listingView.show(shownParts(run));
    setListingState(run.status === 0 ? 'done' : 'failed');
    const name = run.file.name;
    page.startUsed.textContent =
        `Start address ${hex8(run.startAddress)}, as the tool reads “${run.address}”.`;
    page.startUsed.dataset.address = hex8(run.startAddress);
    page.status.textContent = run.status === 0
        ? `${name}: ${count(run.file.size, 'byte')}, ${count(run.lines, 'line')}, listed in ${run.seconds.toFixed(2)} s.`
        : `${name}: the listing stopped after ${count(run.lines, 'line')}.`;
    showMessage(run.message ?? '');
    page.download.textContent = `Download ${name}.lst`;
}

// The job fields that make the listing again, or any part of it.
const listingJob = () => ({ file: listing.file, startAddress: listing.startAddress });

// Reads the pasted text and compares it with the listing, in the worker: a
// paste of 20,000 lines takes longer than the page's thread may be held.
// Text that holds photos read is compared as a photo's (photo-compare.js).
async function compare() {
    const number = ++comparing;
    stop('compare');
    listingView.unmark();
    const text = page.expected.value;
    const run = listing?.status === 0 ? listing : null;
    if (text.trim() === '')
        return comparisonView.empty();
    if (run === null && page.listing.dataset.state === 'running')
        return comparisonView.busy('The comparison follows the listing.');
    comparisonView.busy();
    try {
        const fields = run === null ? {} : { ...listingJob(), listingLines: run.lines };
        const result = await withProgress('compare', 'Comparing with the listing', run?.file.size ?? 0,
            (runJob) => {
                const compareText = (pasted) => runJob('compare', { ...fields, text: pasted });
                return photos.length === 0 ? compareText(text)
                    : comparePhotoText({ text, photos, compare: compareText,
                                         reread: rereadBox });
            }, stopReading);
        if (result.cancelled || number !== comparing || run !== (listing?.status === 0 ? listing : null))
            return;
        if (result.text !== undefined && result.text !== text)
            page.expected.value = result.text;
        if (result.reading === 'empty')
            return comparisonView.empty();
        if (result.reading === 'not-a-listing')
            return comparisonView.notAListing(result);
        if (run === null) {
            return comparisonView.empty(listing === null ? 'The comparison starts once a file is listed.'
                : 'The file could not be listed to its end; there is nothing to compare with.');
        }
        showComparison(result, run);
    } catch (error) {
        if (number === comparing)
            comparisonView.empty(`The comparison could not be made: ${error.message}`);
    }
}

function showComparison({ outcome, shown, skipped, poor, cutOutAt }, run) {
    comparisonView.show(outcome, { skipped, listingLines: run.lines, poor,
                                   cutOut: cutOutAt && ((told) => cutOutUrl(cutOutAt(told))) });
    listingView.showAlso(new Map(shown));
    // At another start address every value differs: nothing to mark.
    if (outcome.fitsAddress === null) {
        listingView.mark(outcome);
        listingView.showFirstMark();
    }
}

// A told value's cut-out of its photo, as a URL for an image, or null.
async function cutOutUrl(found) {
    if (found === null)
        return null;
    return URL.createObjectURL(await cutOut(found.page, found.box).convertToBlob());
}

// Once the compare box is emptied, the photos read into it are let go.
function forgetPhotosIfEmptied() {
    if (page.expected.value.trim() !== '')
        return;
    photos.forEach(({ page: photoPage }) => closePage(photoPage));
    photos = [];
}

// Reads photos of printed pages into the compare box, one after another,
// each added to the text as a pasted page is, then compares it all.
async function readPhotos(files) {
    const images = [...files].filter((file) => file.type.startsWith('image/'));
    clearTimeout(compareTimer);
    for (const file of images) {
        const number = ++readingPhoto;
        ++comparing;
        stop('compare');
        comparisonView.busy(`Reading ${file.name || 'the photo'}…`);
        try {
            let stopNow;
            const stopped = new Promise((resolve) => (stopNow = () => resolve(null)));
            const read = await withProgress('photo', 'Reading the photo', null, (_, progress) =>
                Promise.race([readPhoto(file, (step, fraction) => progress(fraction, step)), stopped]),
            () => {
                stopReading();
                stopNow();
            });
            if (number !== readingPhoto)
                return;
            if (read === null)
                return comparisonView.empty('Stopped.');
            forgetPhotosIfEmptied();
            const added = appendPhoto(page.expected.value, read.lines);
            photos.push({ firstLine: added.firstLine, lines: read.lines, page: read.page });
            page.expected.value = added.text;
        } catch (error) {
            return comparisonView.empty(`${file.name || 'The photo'} could not be read: ${error.message}`);
        }
    }
    if (images.length > 0)
        compare();
}

async function save() {
    const run = listing;
    try {
        const result = await withProgress('save', 'Making the download', run.file.size,
                                          (runJob) => saveListing(runJob, listingJob(), `${run.file.name}.lst`));
        if (result === null || result.cancelled)
            return;
        page.copyStatus.textContent = result.status !== 0
            ? 'The download stopped: the file could not be read to its end.'
            : result.savedAs ? `Saved as ${result.savedAs}.` : `Downloading ${run.file.name}.lst.`;
    } catch (error) {
        showMessage(`The download could not be made: ${error.message}`);
    }
}

async function copy() {
    const bytes = listing.bytes;
    if (bytes > COPY_LIMIT) {
        page.copyStatus.textContent = 'Too large for the clipboard; download it instead.';
        return;
    }
    try {
        page.copyStatus.textContent = 'Copying…';
        await copyListing((type, fields) => tool.run(type, fields).done, listingJob());
        page.copyStatus.textContent = 'Copied.';
    } catch (error) {
        page.copyStatus.textContent = `Not copied: ${error.message}`;
    }
}

function choose(file) {
    chosen = file ?? null;
    list();
}

const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');

page.file.addEventListener('change', () => choose(page.file.files[0]));
page.form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (chosen === null)
        page.status.textContent = 'Choose a file first.';
    list();
});
// The field also changes when it loses focus, to the download button say:
// then nothing is to be listed again.
page.address.addEventListener('change', () => {
    if (listing === null || page.address.value !== listing.address)
        list();
});
page.cancel.addEventListener('click', () => {
    stop();
    if (page.listing.dataset.state === 'running') {
        setListingState('empty');
        page.status.textContent = 'Stopped.';
    }
});
page.download.addEventListener('click', save);
page.copy.addEventListener('click', copy);
$('offer').addEventListener('click', (event) => {
    page.address.value = event.target.dataset.address;
    list();
});
$('photo').addEventListener('change', (event) => {
    readPhotos(event.target.files);
    event.target.value = '';
});
// A screenshot pasted into the compare box is a photo too.
page.expected.addEventListener('paste', (event) => {
    const images = [...event.clipboardData.files].filter((file) => file.type.startsWith('image/'));
    if (images.length === 0)
        return;
    event.preventDefault();
    readPhotos(images);
});
let compareTimer = null;
page.expected.addEventListener('input', () => {
    forgetPhotosIfEmptied();
    clearTimeout(compareTimer);
    // The verdict shown is for the text that was there before.
    comparisonView.busy();
    compareTimer = setTimeout(compare, COMPARE_DELAY_MS);
});
// A text file dropped on the compare box fills it, as dropped text does by
// itself, and photos dropped there are read into it; any other file
// dropped anywhere is listed.
const isText = (file) => file.type.startsWith('text/') || /\.(txt|lst|asc)$/i.test(file.name);

async function fillCompareBox(file) {
    try {
        page.expected.value = await file.text();
        page.expected.dispatchEvent(new Event('input'));
    } catch (error) {
        comparisonView.empty(`${file.name} could not be read: ${error.message}`);
    }
}

document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event))
        return;
    event.preventDefault();
    document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    if (!carriesFiles(event))
        return;
    event.preventDefault();
    const [file] = event.dataTransfer.files;
    if (file === undefined)
        return;
    if (event.target === page.expected && file.type.startsWith('image/'))
        return readPhotos(event.dataTransfer.files);
    if (event.target === page.expected && isText(file))
        return fillCompareBox(file);
    // The file control then names the dropped file, as it names a chosen one.
    page.file.files = event.dataTransfer.files;
    choose(file);
});

// Offline, the page comes from the service worker's copy of it.
if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => {
        page.offline.textContent = `This page cannot keep a copy for use offline here: ${error.message}`;
    });
} else {
    page.offline.textContent = 'This browser keeps no copy of the page for use offline here.';
}
