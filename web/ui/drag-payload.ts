// What a drop finally hands its target: a tagged union on the drag kind, checked field by field
// before any target sees it, and bounded to 5,000 ids so one drop never carries more.

export const dragKinds = ["tracks", "queue-entry", "playlist", "playlist-folder"] as const;
export type DragKind = (typeof dragKinds)[number];

/** The most ids one `tracks` payload (and its origin's item ids) may carry. */
export const dragIdLimit = 5_000;

export interface TracksOrigin {
  playlistId: number;
  itemIds: number[];
}

export type DragPayload =
  | { kind: "tracks"; ids: number[]; origin?: TracksOrigin }
  | { kind: "queue-entry"; entryId: string }
  | { kind: "playlist"; id: number }
  | { kind: "playlist-folder"; id: number };

export type TracksPayload = Extract<DragPayload, { kind: "tracks" }>;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

const isIdList = (value: unknown): value is number[] =>
  Array.isArray(value) && value.length <= dragIdLimit && value.every((id) => Number.isSafeInteger(id));

function isOrigin(value: unknown): value is TracksOrigin {
  return isObject(value) && Number.isSafeInteger(value.playlistId) && isIdList(value.itemIds);
}

/** True when `value` is a payload of one of the four kinds with every field as its kind asks. */
export function isDragPayload(value: unknown): value is DragPayload {
  if (!isObject(value)) return false;
  switch (value.kind) {
    case "tracks":
      return isIdList(value.ids) && (value.origin === undefined || isOrigin(value.origin));
    case "queue-entry":
      return typeof value.entryId === "string";
    case "playlist":
    case "playlist-folder":
      return Number.isSafeInteger(value.id);
    default:
      return false;
  }
}

/** A `tracks` payload: the ids without repeats (each keeps its first place), cut to the limit;
 * an origin's item ids are only cut (a playlist may hold one track twice). */
export function buildTracksPayload(ids: Iterable<number>, origin?: TracksOrigin): TracksPayload {
  const distinct: number[] = [];
  const seen = new Set<number>();
  for (const id of ids) {
    if (distinct.length >= dragIdLimit) break;
    if (seen.has(id)) continue;
    seen.add(id);
    distinct.push(id);
  }
  const payload: TracksPayload = { kind: "tracks", ids: distinct };
  if (origin !== undefined) payload.origin = { playlistId: origin.playlistId, itemIds: origin.itemIds.slice(0, dragIdLimit) };
  return payload;
}
