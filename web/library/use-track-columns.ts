// The chosen columns of one column context, read from `layout.tableColumns` and written back as
// the whole layout group (through the cached group) with only that context's entry replaced.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { queryKeys } from "../ipc/query-keys";
import { changeSettingsGroup, useSettings } from "../ipc/settings-query";
import {
  moveTrackColumn,
  normalizeTrackColumns,
  sanitizeTrackColumns,
  toggleTrackColumn,
  type TrackColumnContext,
  type TrackColumnId,
} from "./track-columns";
import type { Settings } from "../ipc/generated/wire-types";

const storedColumns = (client: QueryClient) => client.getQueryData<Settings>(queryKeys.settings())?.layout?.tableColumns;

/** The edits of a context's columns, each taking the cached settings at the time of the call. */
export function trackColumnEdits(client: QueryClient, context: TrackColumnContext) {
  const current = () => normalizeTrackColumns(storedColumns(client)?.[context]);
  const write = (value: TrackColumnId[] | null) =>
    changeSettingsGroup(client, "layout", { tableColumns: { ...(storedColumns(client) ?? { tracks: null, search: null }), [context]: value } });
  const change = (next: TrackColumnId[]) => {
    if (next.join() !== current().join()) write(next);
  };
  return {
    toggle: (id: TrackColumnId) => change(toggleTrackColumn(current(), id)),
    move: (id: TrackColumnId, step: -1 | 1) => change(moveTrackColumn(current(), id, step)),
    set: (list: readonly unknown[]) => write(sanitizeTrackColumns(list)),
    reset: () => write(null),
  };
}

export function useTrackColumns(context: TrackColumnContext) {
  const client = useQueryClient();
  const stored = useSettings().data?.layout?.tableColumns?.[context];
  const columns = useMemo(() => normalizeTrackColumns(stored), [stored]);
  const edits = useMemo(() => trackColumnEdits(client, context), [client, context]);
  return { columns, customized: stored !== undefined && stored !== null, ...edits };
}
