// Writes a field of some tracks into every cached page, row and row set of the track family, and
// into the songs of the cached album and artist pages (their lists show hearts too). What did
// not change stays the same object, so lists that show other tracks do not redraw.
import type { QueryClient, QueryKey } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export type TrackRowPatch = Partial<Pick<TrackRowDto, "liked" | "rating">>;

function patchRow(row: TrackRowDto, ids: ReadonlySet<number>, patch: TrackRowPatch): TrackRowDto {
  if (!ids.has(row.id)) return row;
  const changed = (Object.keys(patch) as (keyof TrackRowPatch)[]).some((field) => row[field] !== patch[field]);
  return changed ? { ...row, ...patch } : row;
}

function patchRowList(rows: readonly TrackRowDto[], ids: ReadonlySet<number>, patch: TrackRowPatch): readonly TrackRowDto[] {
  let changed = false;
  const next = rows.map((row) => {
    const patched = patchRow(row, ids, patch);
    if (patched !== row) changed = true;
    return patched;
  });
  return changed ? next : rows;
}

const isRow = (value: unknown): value is TrackRowDto =>
  typeof value === "object" && value !== null && typeof (value as { id?: unknown }).id === "number";

/** The cached value of one page (`{rows, …}`), row (a row or null) or set (a list of rows), patched. */
export function patchTrackData<T>(data: T, ids: ReadonlySet<number>, patch: TrackRowPatch): T {
  if (Array.isArray(data)) return patchRowList(data as TrackRowDto[], ids, patch) as T;
  if (isRow(data)) return patchRow(data, ids, patch) as T;
  if (typeof data === "object" && data !== null && Array.isArray((data as { rows?: unknown }).rows)) {
    const page = data as T & { rows: TrackRowDto[] };
    const rows = patchRowList(page.rows, ids, patch);
    return rows === page.rows ? data : ({ ...page, rows } as T);
  }
  return data;
}

const patchedKinds = new Set(["page", "row", "rows"]);

/** Whether a key of the track family holds rows: pages, single rows and row sets. */
export const holdsTrackRows = (queryKey: QueryKey): boolean => queryKey[0] === queryKeys.tracks.all()[0] && patchedKinds.has(String(queryKey[1]));

/** The album and artist pages: songs under `tracks`, and top songs as `{track}` under `topTracks`. */
const pageFamilies: readonly QueryKey[] = [queryKeys.albums.pages(), queryKeys.artists.pages()];

interface SongsOfPage {
  tracks?: TrackRowDto[];
  topTracks?: { track: TrackRowDto }[];
}

function patchPageSongs<T>(data: T, ids: ReadonlySet<number>, patch: TrackRowPatch): T {
  if (typeof data !== "object" || data === null) return data;
  const page = data as T & SongsOfPage;
  let next = page;
  if (Array.isArray(page.tracks)) {
    const tracks = patchRowList(page.tracks, ids, patch);
    if (tracks !== page.tracks) next = { ...next, tracks: tracks as TrackRowDto[] };
  }
  if (Array.isArray(page.topTracks)) {
    let changed = false;
    const topTracks = page.topTracks.map((entry) => {
      const track = patchRow(entry.track, ids, patch);
      if (track === entry.track) return entry;
      changed = true;
      return { ...entry, track };
    });
    if (changed) next = { ...next, topTracks };
  }
  return next;
}

export type TrackCacheSnapshot = [QueryKey, unknown][];

/** Every cached value of the track family and of the album and artist pages, to put back on failure. */
export function snapshotTrackCache(client: QueryClient): TrackCacheSnapshot {
  return [queryKeys.tracks.all(), ...pageFamilies].flatMap((queryKey) => client.getQueriesData({ queryKey }));
}

// The values go back as the very objects they were (setting data would share structure with
// the optimistic values and make new objects).
export function restoreTrackCache(client: QueryClient, snapshot: TrackCacheSnapshot): void {
  const cache = client.getQueryCache();
  for (const [queryKey, data] of snapshot) {
    const query = cache.find({ queryKey, exact: true });
    if (query && query.state.data !== data) query.setState({ data });
  }
}

export function patchTrackCache(client: QueryClient, ids: readonly number[], patch: TrackRowPatch): void {
  const idSet = new Set(ids);
  for (const [queryKey, data] of client.getQueriesData({ queryKey: queryKeys.tracks.all(), predicate: (query) => holdsTrackRows(query.queryKey) })) {
    if (data === undefined) continue;
    const next = patchTrackData(data, idSet, patch);
    if (next !== data) client.setQueryData(queryKey, next);
  }
  for (const family of pageFamilies) {
    for (const [queryKey, data] of client.getQueriesData({ queryKey: family })) {
      if (data === undefined) continue;
      const next = patchPageSongs(data, idSet, patch);
      if (next !== data) client.setQueryData(queryKey, next);
    }
  }
}
