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

/** Rows `start` to `end` of a list, both included. */
export interface RowSpan {
  start: number;
  end: number;
}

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

/** How far ahead of a scroll a list reads: a jump of more rows than `jumpLimit` between two
 * drawn windows is not a scroll, and nothing is read ahead of it (where the next one lands cannot
 * be told); otherwise `perRowMoved` times the rows it moved, at most `rowLimit` rows. */
export interface AheadLimits {
  jumpLimit: number;
  perRowMoved: number;
  rowLimit: number;
}

/** A track list's: at most two pages ahead, nothing for a jump of more than 1,000 rows. */
export const trackPagesAhead: AheadLimits = { jumpLimit: 1_000, perRowMoved: 4, rowLimit: 2 * trackPageSize };

/**
 * The rows just past a window of rows in the direction it moved from `previous` (both windows
 * drawn one after the other), so that they come before the scroll reaches them and are drawn
 * once, loaded; null at rest, for a jump, before the total is known, or at the list's end.
 */
export function rowsAhead(previous: RowSpan, current: RowSpan, total: number, limits: AheadLimits): RowSpan | null {
  const moved = current.start - previous.start;
  if (moved === 0 || Math.abs(moved) > limits.jumpLimit || total === 0) return null;
  const ahead = Math.min(limits.rowLimit, Math.abs(moved) * limits.perRowMoved);
  const [start, end] = moved > 0 ? [current.end + 1, Math.min(total - 1, current.end + ahead)] : [Math.max(0, current.start - ahead), current.start - 1];
  return start > end ? null : { start, end };
}

/**
 * The pages just past a window of rows in the direction it moved (`rowsAhead`); never page 0 or
 * a page covering `current` (those are asked for already).
 */
export function pagesAhead(previous: RowSpan, current: RowSpan, total: number): number[] {
  const ahead = rowsAhead(previous, current, total, trackPagesAhead);
  if (!ahead) return [];
  const covered = new Set(pagesForWindow(current.start, current.end, total));
  return pagesForWindow(ahead.start, ahead.end, total).filter((page) => !covered.has(page));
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
