// A whole album or artist list in the cache, pulled in pages of 500 one after the other as soon as
// each arrives, so the grid has every row without any scrolling. With keep-previous on, a new key
// shows the old list until its first page is in, and its chain starts only on real data.
import { infiniteQueryOptions, keepPreviousData, useInfiniteQuery, type QueryKey } from "@tanstack/react-query";
import { useEffect, useMemo } from "react";

import { nextPageOffset, wholeListPageSize } from "./whole-list-pages";
import type { AlbumPageDto, AlbumRowDto, ArtistPageDto, ArtistRowDto } from "../ipc/generated/wire-types";

export type FetchListPage<P> = (offset: number, limit: number) => Promise<P>;

interface WholeList<R> {
  rows: R[];
  total: number;
  isLoading: boolean;
  /** Only while nothing has been loaded. */
  isError: boolean;
  error: unknown;
  refetch: () => void;
  isFetching: boolean;
}

/** The cache entry of a whole list under `key`: its pages of 500 from offset 0. Also for reading
 * a list's first page ahead of its screen. */
export function wholeListOptions<P extends { rows: unknown[]; total: number }>(key: QueryKey, fetchPage: FetchListPage<P>) {
  return infiniteQueryOptions({
    queryKey: key,
    queryFn: ({ pageParam }) => fetchPage(pageParam, wholeListPageSize),
    initialPageParam: 0,
    getNextPageParam: (_last, pages) => nextPageOffset(pages),
  });
}

function useWholeList<R, P extends { rows: R[]; total: number }>(key: QueryKey, fetchPage: FetchListPage<P>, keepPrevious: boolean): WholeList<R> {
  const query = useInfiniteQuery({
    ...wholeListOptions(key, fetchPage),
    placeholderData: keepPrevious ? keepPreviousData : undefined,
  });
  const { data, hasNextPage, isFetching, isPlaceholderData, fetchNextPage } = query;
  useEffect(() => {
    if (data && hasNextPage && !isFetching && !isPlaceholderData) void fetchNextPage();
  }, [data, hasNextPage, isFetching, isPlaceholderData, fetchNextPage]);
  const rows = useMemo(() => data?.pages.flatMap((page) => page.rows) ?? [], [data]);
  return {
    rows,
    total: data?.pages[0]?.total ?? 0,
    isLoading: query.isPending,
    isError: query.isError && !data,
    error: query.error,
    refetch: () => void query.refetch(),
    isFetching,
  };
}

export function useAlbumRows(key: QueryKey, fetchPage: FetchListPage<AlbumPageDto>, keepPrevious = false) {
  const { rows, ...rest } = useWholeList<AlbumRowDto, AlbumPageDto>(key, fetchPage, keepPrevious);
  return { albums: rows, ...rest };
}

/** @public The artist grids' loader (it always keeps the previous list while loading). */
export function useArtistRows(key: QueryKey, fetchPage: FetchListPage<ArtistPageDto>) {
  const { rows, ...rest } = useWholeList<ArtistRowDto, ArtistPageDto>(key, fetchPage, true);
  return { artists: rows, ...rest };
}
