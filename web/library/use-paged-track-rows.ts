// The rows of a track list, page by page: page 0 always (it gives the total and keeps showing the
// previous query's rows while a new query loads), the pages that cover the visible window, and
// while the window scrolls the pages just ahead of it, read into the cache without being watched.
import { keepPreviousData, queryOptions, useQueries, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useEffect, useMemo, useRef } from "react";

import { queryKeys } from "../ipc/query-keys";
import { trackListApi } from "./track-list-api";
import { buildTrackPageArgs, trackListScope, type TrackListQuery } from "./track-list-query";
import { pagesAhead, pagesForWindow, trackPageSize } from "./track-list-windows";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface RowWindow {
  start: number;
  end: number;
}

export const trackPageOptions = (query: TrackListQuery, page: number) =>
  queryOptions({
    queryKey: queryKeys.tracks.page(query, page),
    queryFn: () => trackListApi.page(buildTrackPageArgs(query, page * trackPageSize, trackPageSize)),
  });

export function usePagedTrackRows(query: TrackListQuery, window: RowWindow) {
  const first = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  const total = first.data?.total ?? 0;
  const later = pagesForWindow(window.start, window.end, total);
  // The rows of the pages that have come, by page: asking for a page, or a page's fetch
  // starting, leaves this the same value, so neither draws the rows again; a page arriving does.
  const pages = useQueries({
    queries: later.map((page) => trackPageOptions(query, page)),
    combine: (results) => {
      const byPage: Record<number, TrackRowDto[]> = {};
      results.forEach((result, at) => {
        if (result.data) byPage[later[at]!] = result.data.rows;
      });
      return byPage;
    },
  });
  useReadAhead(query, window, first.isPlaceholderData ? 0 : total);
  const rowAt = (index: number): TrackRowDto | undefined => {
    const page = Math.floor(index / trackPageSize);
    const rows = page === 0 ? first.data?.rows : pages[page];
    return rows?.[index % trackPageSize];
  };
  return {
    total,
    rowAt,
    isLoading: first.isPending,
    isPlaceholder: first.isPlaceholderData,
    error: first.error,
    refetch: first.refetch,
  };
}

/** Reads the pages just ahead of a scrolling window into the cache (`pagesAhead`), so the
 * window finds them there and draws their rows once, loaded, instead of loading and then loaded.
 * Nothing watches them: their coming draws nothing. A page read ahead once for a list is not
 * read again (the cache holds it, or the window's own query asks for it if that read failed). */
function useReadAhead(query: TrackListQuery, window: RowWindow, total: number): void {
  const client = useQueryClient();
  const scope = useMemo(() => trackListScope(query), [query]);
  const last = useRef<{ scope: string; start: number; end: number; read: Set<number> } | null>(null);
  const { start, end } = window;
  useEffect(() => {
    const previous = last.current;
    const read = previous?.scope === scope ? previous.read : new Set<number>();
    last.current = total > 0 ? { scope, start, end, read } : null;
    if (!previous || previous.scope !== scope) return;
    for (const page of pagesAhead(previous, { start, end }, total)) {
      if (read.has(page)) continue;
      read.add(page);
      void client.prefetchQuery(trackPageOptions(query, page));
    }
  }, [client, query, scope, start, end, total]);
}

/** The size of a list and the state of its page 0, without the rows of any window. */
export function useTrackListTotal(query: TrackListQuery) {
  const first = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  return { total: first.data?.total ?? 0, isLoading: first.isPending, isPlaceholder: first.isPlaceholderData, error: first.error, refetch: first.refetch };
}

/** The row at `index` when its page is in the cache. */
export function cachedTrackRow(client: QueryClient, query: TrackListQuery, index: number): TrackRowDto | undefined {
  const page = client.getQueryData(trackPageOptions(query, Math.floor(index / trackPageSize)).queryKey);
  return page?.rows[index % trackPageSize];
}
