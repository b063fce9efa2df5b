// How many bars the spectrum draws on a canvas of a width, and which band group each bar shows.

export const maxBars = 128;

/** At least 8 bars, one per 6 px, never more than the bands (or 128). */
export function spectrumBarCount(width: number, bandCount: number): number {
  return Math.max(8, Math.min(bandCount, maxBars, Math.floor(width / 6)));
}

/** The group count: half the bars (rounded up) when mirrored from the centre. */
export function spectrumGroupCount(bars: number, mirror: boolean): number {
  return mirror ? Math.ceil(bars / 2) : bars;
}

/** The group bar `index` shows: itself, or mirrored, group 0 in the middle and the last at both edges. */
export function spectrumBarGroup(index: number, bars: number, mirror: boolean): number {
  if (!mirror) return index;
  const groups = spectrumGroupCount(bars, true);
  return Math.min(groups - 1, Math.floor(Math.abs(2 * index + 1 - bars) / 2));
}
