// The rows of a track list, page by page: page 0 always (it gives the total and keeps showing the
// previous query's rows while a new query loads), and the pages that cover the visible window.
import { keepPreviousData, queryOptions, useQueries, useQuery, type QueryClient } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { trackListApi } from "./track-list-api";
import { buildTrackPageArgs, type TrackListQuery } from "./track-list-query";
import { pagesForWindow, trackPageSize } from "./track-list-windows";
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
