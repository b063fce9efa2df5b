// The optional columns of a track table: which are chosen, in which order, and the edits of that
// choice. `duration`, when chosen, always stands last.

export type TrackColumnId = "artist" | "album" | "year" | "genre" | "added" | "duration";
export type TrackColumnContext = "tracks" | "search";

export const trackColumnIds: readonly TrackColumnId[] = ["artist", "album", "year", "genre", "added", "duration"];
export const defaultTrackColumns: readonly TrackColumnId[] = ["artist", "album", "duration"];

const isColumnId = (value: unknown): value is TrackColumnId => trackColumnIds.includes(value as TrackColumnId);

/** Known ids only, first occurrence kept, in the given order with `duration` moved last. */
function ordered(ids: readonly TrackColumnId[]): TrackColumnId[] {
  const unique = [...new Set(ids)];
  const middle = unique.filter((id) => id !== "duration");
  return unique.includes("duration") ? [...middle, "duration"] : middle;
}

/** The stored value of a context as the columns shown: absent or null is the default set. */
export function normalizeTrackColumns(stored: unknown): TrackColumnId[] {
  if (stored === undefined || stored === null || !Array.isArray(stored)) return [...defaultTrackColumns];
  return ordered(stored.filter(isColumnId));
}

/** The list to store: the kept ids of `list` in its order (`duration` last). */
export function sanitizeTrackColumns(list: readonly unknown[]): TrackColumnId[] {
  return ordered(list.filter(isColumnId));
}

export function toggleTrackColumn(columns: readonly TrackColumnId[], id: TrackColumnId): TrackColumnId[] {
  if (columns.includes(id)) return columns.filter((c) => c !== id);
  const withDuration: TrackColumnId[] = columns.includes("duration") ? ["duration"] : [];
  return ordered([...columns.filter((c) => c !== "duration"), id, ...withDuration]);
}

export function moveTrackColumn(columns: readonly TrackColumnId[], id: TrackColumnId, step: -1 | 1): TrackColumnId[] {
  const middle: TrackColumnId[] = columns.filter((c) => c !== "duration");
  const at = middle.indexOf(id);
  const to = at + step;
  if (at < 0 || to < 0 || to >= middle.length) return [...columns];
  [middle[at], middle[to]] = [middle[to]!, middle[at]!];
  const withDuration: TrackColumnId[] = columns.includes("duration") ? ["duration"] : [];
  return ordered([...middle, ...withDuration]);
}
