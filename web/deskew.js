// How far a photographed page is turned, and how far apart its lines are:
// a listing is lines of text, and when the page is straight the dark pixels
// pile up in rows, so the angle at which the rows' counts change most
// sharply from row to row is the page's, and the rows' counts repeat with
// the lines. Plain logic over grey pixels; cheaper than the reading
// engine's own search, which lays out the whole page once more to find it.

const MOST_DEGREES = 8;

// The page in `grey` (one byte a pixel, `width` by `height`): { angle } in
// radians, positive when its lines fall to the right, and { lineSpacing },
// from one line of text to the next, in pixels.
export function pageGeometry(grey, width, height) {
    const dark = darkPixels(grey);
    let best = { angle: 0, score: -1, rows: null };
    // Whole degrees first, then fifths of one around the best.
    for (let degrees = -MOST_DEGREES; degrees <= MOST_DEGREES; degrees++)
        best = better(best, degrees, dark, width, height);
    const coarse = best.angle * 180 / Math.PI;
    for (let fifths = -5; fifths <= 5; fifths++)
        best = better(best, coarse + fifths / 5, dark, width, height);
    return { angle: best.angle, lineSpacing: period(best.rows) };
}

// The shortest shift at which the rows' counts nearly repeat: the distance
// from one line of text to the next (twice it repeats them as well).
function period(rows) {
    const mean = rows.reduce((sum, count) => sum + count, 0) / rows.length;
    const centred = rows.map((count) => count - mean);
    const alike = (shift) => {
        let sum = 0;
        for (let row = shift; row < centred.length; row++)
            sum += centred[row] * centred[row - shift];
        return sum;
    };
    const shifts = Array.from({ length: Math.floor(rows.length / 4) - 3 }, (_, k) => k + 3);
    const scores = shifts.map(alike);
    const highest = Math.max(...scores);
    return shifts.find((_, k) => scores[k] >= 0.8 * highest && scores[k] >= (scores[k - 1] ?? -Infinity) &&
                                  scores[k] >= (scores[k + 1] ?? -Infinity)) ?? 0;
}

// The offsets of the pixels darker than three quarters of the mean.
function darkPixels(grey) {
    let sum = 0;
    for (const value of grey)
        sum += value;
    const threshold = (sum / grey.length) * 0.75;
    const dark = [];
    grey.forEach((value, at) => {
        if (value < threshold)
            dark.push(at);
    });
    return dark;
}

function better(best, degrees, dark, width, height) {
    const angle = (degrees * Math.PI) / 180;
    const rows = rowCounts(dark, width, height, Math.tan(angle));
    let score = 0;
    for (let row = 1; row < rows.length; row++)
        score += (rows[row] - rows[row - 1]) ** 2;
    return score > best.score ? { angle, score, rows } : best;
}

// The dark pixels' counts in rows slanted by `slope`.
function rowCounts(dark, width, height, slope) {
    const rows = new Float64Array(height + 2 * width);
    for (const at of dark) {
        const x = at % width;
        rows[Math.round((at - x) / width - x * slope) + width]++;
    }
    return rows;
}
