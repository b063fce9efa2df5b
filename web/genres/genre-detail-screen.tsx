// A genre's page: its name (the loaded row found by the text fold, else the name in the address),
// a summary and "Play all", then three tabs kept in the address: the genre's albums, its songs
// as a track table, and its artists.
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { getRouteApi, Link, useNavigate } from "@tanstack/react-router";
import { Disc3, Music, Play } from "lucide-react";
import { useCallback, useMemo } from "react";
import { useStore } from "zustand";

import { validateGenreDetailSearch } from "./genres-search";
import { formatLongDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { usePlayFromList } from "../library/play-from-list";
import { usePlayAlbumTile } from "../library/play-tiles";
import { AlbumTileGrid } from "../library/tile-grids";
import type { TrackListQuery } from "../library/track-list-query";
import { TrackListSkeleton } from "../library/track-list-skeleton";
import { trackListViewStore } from "../library/track-list-view-store";
import { TrackTable } from "../library/track-table";
import { useAlbumRows } from "../library/use-album-rows";
import { trackPageOptions } from "../library/use-paged-track-rows";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { ScreenHeader } from "../ui/screen-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../ui/tabs";
import { GenreArtists } from "./genre-artists";
import { genresListOptions } from "./genre-queries";
import { genreRowFor } from "./genre-rules";
import { genresBackSearch, genresScreenStore } from "./genres-screen-store";

const detailRoute = getRouteApi("/genres/$genre");
type GenreTab = "albums" | "songs" | "artists";

function Badge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span data-zuno-part="badge" className="rounded-full bg-muted px-1.5 text-xs tabular-nums text-muted-foreground">
      {count}
    </span>
  );
}

function GenreAlbums({ genre }: { genre: string }) {
  const t = useTranslator("screens.genres");
  const fetchPage = useCallback(
    (offset: number, limit: number) => catalogApi.albumsPage({ text: null, sort: "artist", dir: "asc", offset, limit, liked: false, genre, yearMin: null, yearMax: null }),
    [genre],
  );
  const { albums, isLoading, isError, error, refetch, isFetching } = useAlbumRows(queryKeys.genres.albums(genre), fetchPage);
  const play = usePlayAlbumTile();
  if (isLoading) return <GridSkeleton />;
  if (isError) return <QueryBoundary isError error={error} onRetry={refetch} isRetrying={isFetching} />;
  if (albums.length === 0) return <EmptyState icon={<Disc3 className="size-5" aria-hidden />} title={t("albums_empty_title")} description={t("albums_empty_hint")} />;
  return <AlbumTileGrid albums={albums} onPlay={play} label={t("albums_list_label", { genre })} />;
}

function GenreSongs({ query }: { query: TrackListQuery }) {
  const t = useTranslator("screens.genres");
  const first = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  if (first.isPending) return <TrackListSkeleton />;
  if (first.isError && !first.data) return <QueryBoundary isError error={first.error} onRetry={() => void first.refetch()} isRetrying={first.isFetching} />;
  if ((first.data?.total ?? 0) === 0) return <EmptyState icon={<Music className="size-5" aria-hidden />} title={t("songs_empty_title")} description={t("songs_empty_hint")} />;
  return <TrackTable query={query} onSort={(key) => trackListViewStore.getState().sortBy(key)} columnContext="tracks" />;
}

/** The genre's song list with the stored sort and direction. */
function useGenreQuery(genre: string): TrackListQuery {
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  return useMemo(() => ({ sort: sortKey, dir: sortDir, text: "", genre }), [sortKey, sortDir, genre]);
}

export function GenreDetailScreen() {
  const t = useTranslator("screens.genres");
  const { genre: param } = detailRoute.useParams();
  const { tab } = validateGenreDetailSearch(detailRoute.useSearch());
  const navigate = useNavigate();
  const genres = useQuery(genresListOptions());
  const row = genreRowFor(genres.data, param);
  const name = row?.genre ?? param;
  const backQ = useStore(genresScreenStore, (s) => s.q);
  const backSort = useStore(genresScreenStore, (s) => s.sort);

  const query = useGenreQuery(name);
  const { play } = usePlayFromList(query);

  const summary = row
    ? t("detail_summary", {
        tracks: t("detail_tracks", { count: row.trackCount }),
        albums: t("detail_albums", { count: row.albumCount }),
        duration: formatLongDuration(row.durationMs),
      })
    : undefined;
  const selectTab = (next: string) =>
    void navigate({ to: "/genres/$genre", params: { genre: param }, search: { tab: next as GenreTab }, replace: true });

  return (
    <div data-zuno="genre-detail" className="flex h-full flex-col">
      <ScreenHeader
        eyebrow={
          <Link to="/genres" search={genresBackSearch({ q: backQ, sort: backSort })} data-zuno-part="back" className="normal-case hover:underline">
            {t("back")}
          </Link>
        }
        title={name}
        titleTooltip={name}
        description={summary}
        actions={
          row && row.trackCount > 0 ? (
            <Button data-zuno-part="play-all" onClick={() => void play(0)}>
              <Play className="size-4" aria-hidden />
              {t("play_all")}
            </Button>
          ) : undefined
        }
      />
      <Tabs value={tab} onValueChange={selectTab} className="min-h-0 flex-1 px-6">
        <TabsList label={t("tabs_label")}>
          <TabsTrigger value="albums" badge={<Badge count={row?.albumCount ?? 0} />}>
            {t("tabs.albums")}
          </TabsTrigger>
          <TabsTrigger value="songs" badge={<Badge count={row?.trackCount ?? 0} />}>
            {t("tabs.songs")}
          </TabsTrigger>
          <TabsTrigger value="artists">{t("tabs.artists")}</TabsTrigger>
        </TabsList>
        <TabsContent value="albums" focusable={false} className="min-h-0 flex-1">
          <GenreAlbums genre={name} />
        </TabsContent>
        <TabsContent value="songs" focusable={false} className="min-h-0 flex-1">
          <GenreSongs query={query} />
        </TabsContent>
        <TabsContent value="artists" focusable={false} className="min-h-0 flex-1">
          <GenreArtists genre={name} />
        </TabsContent>
      </Tabs>
    </div>
  );
}
