// How often, at most, the word painter looks for the active line's words while it has none.
export const wordLookupGapMs = 250;
