// The Songs, Albums and Artists tabs of a search: every match, not only the preview's. The songs
// are a track table with its own sort (most relevant first until a header is pressed) and the
// search's own columns; the albums a tile grid; the artists one read of 500 in a virtual list.
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { Disc3, Music, UserRound } from "lucide-react";
import { useCallback, useMemo, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { ColumnsMenu } from "../library/columns-menu";
import { usePlayAlbumTile } from "../library/play-tiles";
import { AlbumTileGrid } from "../library/tile-grids";
import type { TrackListQuery } from "../library/track-list-query";
import { TrackListSkeleton } from "../library/track-list-skeleton";
import { nextSort } from "../library/track-list-view-store";
import { TrackTable } from "../library/track-table";
import { useAlbumRows } from "../library/use-album-rows";
import { trackPageOptions } from "../library/use-paged-track-rows";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { VirtualList } from "../ui/virtual-list";
import { SearchRowsSkeleton } from "./search-all-tab";
import { artistTexts, SearchRow, searchRowHeight } from "./search-row";
import type { SortDirDto, TrackSortDto } from "../ipc/generated/wire-types";
import type { SearchResultPlay } from "./use-search-results";

export const searchArtistLimit = 500;

// A play from the song table: a row's play button, a double click on a row, or Enter in the table.
function playsFromTable(event: { target: EventTarget; type: string; key?: string }): boolean {
  const target = event.target instanceof Element ? event.target : null;
  if (!target) return false;
  if (event.type === "keydown") return event.key === "Enter" && target.closest('[role="grid"]') !== null;
  if (event.type === "dblclick") return target.closest("[data-zuno=track-row]") !== null;
  return target.closest("[data-zuno=track-row] [data-zuno-part=play]") !== null;
}

export function SearchSongsTab({ query, onPlayed }: { query: string; onPlayed: () => void }) {
  const t = useTranslator("screens.search");
  const [sort, setSort] = useState<{ sortKey: TrackSortDto; sortDir: SortDirDto }>({ sortKey: "relevance", sortDir: "desc" });
  const list = useMemo<TrackListQuery>(() => ({ sort: sort.sortKey, dir: sort.sortDir, text: query }), [sort, query]);
  const onSort = useCallback((key: TrackSortDto) => setSort((current) => nextSort(current, key)), []);
  const first = useQuery({ ...trackPageOptions(list, 0), placeholderData: keepPreviousData });
  if (first.isPending) return <TrackListSkeleton />;
  if (first.isError && !first.data) return <QueryBoundary isError error={first.error} onRetry={() => void first.refetch()} isRetrying={first.isFetching} />;
  if ((first.data?.total ?? 0) === 0) return <EmptyState icon={<Music className="size-5" aria-hidden />} title={t("tracks_empty_title")} description={t("tab_empty_hint")} />;
  return (
    <div className="flex h-full min-h-0 flex-col gap-2">
      <div className="flex justify-end">
        <ColumnsMenu context="search" />
      </div>
      <div
        className="min-h-0 flex-1"
        onClickCapture={(event) => playsFromTable(event) && onPlayed()}
        onDoubleClickCapture={(event) => playsFromTable(event) && onPlayed()}
        onKeyDownCapture={(event) => playsFromTable(event) && onPlayed()}
      >
        <TrackTable query={list} onSort={onSort} columnContext="search" />
      </div>
    </div>
  );
}

export function SearchAlbumsTab({ query, onGridClick }: { query: string; onGridClick: () => void }) {
  const t = useTranslator("screens.search");
  const fetchPage = useCallback(
    (offset: number, limit: number) => catalogApi.albumsPage({ text: query.trim(), sort: "title", dir: "asc", offset, limit, liked: false, genre: null, yearMin: null, yearMax: null }),
    [query],
  );
  const list = useAlbumRows(queryKeys.search.albums(query), fetchPage, true);
  const play = usePlayAlbumTile();
  if (list.isLoading) return <GridSkeleton label={t("loading")} />;
  if (list.isError) return <QueryBoundary isError error={list.error} onRetry={list.refetch} isRetrying={list.isFetching} />;
  if (list.albums.length === 0) return <EmptyState icon={<Disc3 className="size-5" aria-hidden />} title={t("albums_empty_title")} description={t("tab_empty_hint")} />;
  // Every click inside the grid (a tile's link or its play button) counts as using the search.
  return (
    <div className="h-full" onClickCapture={onGridClick}>
      <AlbumTileGrid albums={list.albums} onPlay={play} label={t("albums_list_label", { query: query.trim() })} part="albums" />
    </div>
  );
}

export function SearchArtistsTab({ query, play }: { query: string; play: SearchResultPlay }) {
  const t = useTranslator("screens.search");
  const artists = useQuery({
    queryKey: queryKeys.search.artists(query),
    queryFn: () => catalogApi.artistsPage({ text: query.trim(), sort: "name", dir: "asc", offset: 0, limit: searchArtistLimit, liked: false, genre: null }),
    placeholderData: keepPreviousData,
  });
  if (artists.isPending) return <SearchRowsSkeleton label={t("loading")} />;
  if (artists.isError && !artists.data) return <QueryBoundary isError error={artists.error} onRetry={() => void artists.refetch()} isRetrying={artists.isFetching} />;
  const rows = artists.data?.rows ?? [];
  if (rows.length === 0) return <EmptyState icon={<UserRound className="size-5" aria-hidden />} title={t("artists_empty_title")} description={t("tab_empty_hint")} />;
  return (
    <VirtualList
      items={rows}
      label={t("artists_list_label", { query: query.trim() })}
      itemKey={(row) => row.artistId}
      rowHeight={searchRowHeight}
      part="artists"
      scrollRestorationId="search-artists"
      renderItem={(row) => {
        const texts = artistTexts(row, t);
        return <SearchRow kind="artist" texts={texts} label={t("play_named", { name: texts.title })} onPlay={() => play.artist(row)} />;
      }}
    />
  );
}
