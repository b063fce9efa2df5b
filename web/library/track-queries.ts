// The track rows the page asks for by id: one row (the playing track, an inspected one) and row
// sets (the visible part of the queue), both through `tracks_by_ids`, both keeping what they
// showed while the next ids load.
import { keepPreviousData, queryOptions, useQuery } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { queryKeys } from "../ipc/query-keys";
import type { TrackRowDto } from "../ipc/generated/wire-types";

/** The ids of a row set as its key holds them: sorted ascending, each once. */
export function trackRowSetIds(ids: readonly number[]): number[] {
  return [...new Set(ids)].sort((a, b) => a - b);
}

// Ids below 0 are files opened from outside the library, which the core answers from its
// registry of opened files; only 0 names no track.
export const trackRowOptions = (id: number) =>
  queryOptions({
    queryKey: queryKeys.tracks.row(id),
    queryFn: async () => (await callCommand(core.tracksByIds([id])))[0] ?? null,
    enabled: id !== 0,
    placeholderData: keepPreviousData,
  });

export const trackRowsOptions = (ids: readonly number[]) => {
  const sorted = trackRowSetIds(ids);
  return queryOptions({
    queryKey: queryKeys.tracks.rows(sorted),
    queryFn: () => callCommand(core.tracksByIds(sorted)),
    enabled: sorted.length > 0,
    placeholderData: keepPreviousData,
  });
};

export interface TrackRowResult {
  row: TrackRowDto | null;
  /** The row shown belongs to the previous id while this one loads. */
  isPlaceholder: boolean;
  isPending: boolean;
  isError: boolean;
}

/** The row of one track (null for no id, 0, or an id the core no longer knows). With
 * `keepPrevious` false nothing is shown while a new id loads. */
export function useTrackRow(id: number | null, { keepPrevious = true }: { keepPrevious?: boolean } = {}): TrackRowResult {
  const options = trackRowOptions(id ?? 0);
  const query = useQuery({ ...options, placeholderData: keepPrevious ? options.placeholderData : undefined, enabled: id !== null && id !== 0 });
  return {
    row: id === null ? null : (query.data ?? null),
    isPlaceholder: query.isPlaceholderData,
    isPending: query.isPending && query.fetchStatus !== "idle",
    isError: query.isError,
  };
}

export function rowsById(rows: readonly TrackRowDto[]): ReadonlyMap<number, TrackRowDto> {
  return new Map(rows.map((row) => [row.id, row]));
}

export interface TrackRowsResult {
  rows: ReadonlyMap<number, TrackRowDto>;
  isPlaceholder: boolean;
  isPending: boolean;
  isError: boolean;
}

const noRows: ReadonlyMap<number, TrackRowDto> = new Map();

/** The rows of a set of ids, read as a map from id to row. @public */
export function useTrackRows(ids: readonly number[]): TrackRowsResult {
  const query = useQuery({ ...trackRowsOptions(ids), select: rowsById });
  return {
    rows: ids.length === 0 ? noRows : (query.data ?? noRows),
    isPlaceholder: query.isPlaceholderData,
    isPending: query.isPending && query.fetchStatus !== "idle",
    isError: query.isError,
  };
}
