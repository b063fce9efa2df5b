// The index arithmetic of track lists: which pages cover a window of rows, which window of ids a
// play request sends, and the pieces a selection is resolved in.

export const trackPageSize = 200;
/** The most ids one play request moves. */
export const playWindowSize = 10_000;
/** How many rows before the played one the play window starts. */
export const playWindowLead = 2_000;
/** The most ids one `tracks_ids` call gives, and the most a selection resolves to. */
export const idsChunkSize = 10_000;
export const selectionIdLimit = 50_000;

/**
 * The pages besides page 0 (always asked for) that cover rows `start` to `end` of a list of
 * `total` rows.
 */
export function pagesForWindow(start: number, end: number, total: number): number[] {
  const first = Math.max(1, Math.floor(start / trackPageSize));
  const last = Math.min(Math.ceil(total / trackPageSize) - 1, Math.floor(end / trackPageSize));
  const pages: number[] = [];
  for (let page = first; page <= last; page++) pages.push(page);
  return pages;
}

export interface PlayWindow {
  offset: number;
  limit: number;
  startIndex: number;
}

/** The window of ids around row `index` that playing from it sends. */
export function playWindowFor(index: number): PlayWindow {
  const offset = Math.max(0, index - playWindowLead);
  return { offset, limit: playWindowSize, startIndex: index - offset };
}

/** The start index inside the ids that came back, which may be fewer than asked for. */
export function clampStartIndex(startIndex: number, idCount: number): number {
  return Math.max(0, Math.min(startIndex, idCount - 1));
}
