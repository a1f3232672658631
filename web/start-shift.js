// Whether a paste was made at another start address: then its values all
// differ from the listing's by one and the same amount, modulo 0x1000. A
// handful of values says nothing of the kind: it takes at least
// SHIFT_EVIDENCE of them, and most of those compared.
import { shape } from './listing-text.js';

const SHIFT_EVIDENCE = 8;

export const isShiftShown = (agreeing, compared) => agreeing >= SHIFT_EVIDENCE && 2 * agreeing > compared;

// The start address that the paste looks made at, or null: `shifts[s]`
// counts the compared values to which the paste adds s, `compared` is their
// number. Every address with the same low 12 bits gives the same listing;
// the lowest is named.
export function otherStartAddress(shifts, compared, startAddress) {
    for (let shift = 1; shift <= shape.checksumMask; shift++) {
        if (isShiftShown(shifts[shift], compared))
            return (startAddress + shift) & shape.checksumMask;
    }
    return null;
}
