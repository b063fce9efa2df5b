// The Liked screen: the liked songs as a track table with "Play all", and the liked albums and
// artists as virtual lists, newest like first; the tabs carry the liked counts and live in the
// address.
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { Disc3, Heart, Play, UserRound } from "lucide-react";
import { useMemo, useRef } from "react";
import { useStore } from "zustand";

import { validateLikedSearch } from "./liked-search";
import { useTranslator, type Translate } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { likedCountsOptions } from "../library/liked-counts-query";
import { usePlayFromList } from "../library/play-from-list";
import { playArtistByName, usePlayAlbumTile } from "../library/play-tiles";
import type { TrackListQuery } from "../library/track-list-query";
import { TrackListSkeleton } from "../library/track-list-skeleton";
import { trackListViewStore } from "../library/track-list-view-store";
import { TrackTable } from "../library/track-table";
import { trackPageOptions } from "../library/use-paged-track-rows";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { focusRowNeighbour } from "../ui/focus-neighbour";
import { ScreenHeader } from "../ui/screen-header";
import { Skeleton } from "../ui/skeleton";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../ui/tabs";
import { VirtualList } from "../ui/virtual-list";
import { useLikedAlbums, useLikedArtists, useUnlike, type LikedKind } from "./liked-lists";
import { likedAlbumTexts, likedArtistTexts, LikedRow, likedRowHeight } from "./liked-row";

const likedRoute = getRouteApi("/liked");
type LikedTab = "songs" | "albums" | "artists";
const rowSelector = "[data-zuno=liked-row]";

function Badge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span data-zuno-part="badge" className="rounded-full bg-muted px-1.5 text-xs tabular-nums text-muted-foreground">
      {count}
    </span>
  );
}

function LikedRowsSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-busy="true" aria-label={label} data-zuno-part="skeleton" className="flex flex-col py-2">
      {Array.from({ length: 6 }, (_, row) => (
        <div key={row} className="flex h-[72px] items-center gap-3 px-2">
          <Skeleton className="size-14" />
          <div className="flex flex-1 flex-col gap-1.5">
            <Skeleton height={12} className="w-48" />
            <Skeleton height={10} className="w-32" />
          </div>
        </div>
      ))}
    </div>
  );
}

/** The liked songs with the stored sort and direction. */
function useLikedSongsQuery(): TrackListQuery {
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  return useMemo(() => ({ sort: sortKey, dir: sortDir, text: "", liked: true }), [sortKey, sortDir]);
}

function LikedSongs({ query }: { query: TrackListQuery }) {
  const t = useTranslator("screens.liked");
  const first = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  if (first.isPending) return <TrackListSkeleton />;
  if (first.isError && !first.data) return <QueryBoundary isError error={first.error} onRetry={() => void first.refetch()} isRetrying={first.isFetching} />;
  if ((first.data?.total ?? 0) === 0) return <EmptyState icon={<Heart className="size-5" aria-hidden />} title={t("songs_empty_title")} description={t("songs_empty_hint")} />;
  return <TrackTable query={query} columnContext="tracks" />;
}

interface LikedListProps<R> {
  kind: LikedKind;
  list: { rows: readonly R[]; isLoading: boolean; isError: boolean; error: unknown; refetch: () => void; isFetching: boolean };
  idOf: (row: R) => number;
  texts: (row: R, t: Translate) => ReturnType<typeof likedAlbumTexts>;
  onPlay: (row: R) => void;
  t: Translate;
}

function LikedList<R>({ kind, list, idOf, texts, onPlay, t }: LikedListProps<R>) {
  const unlike = useUnlike();
  const listElement = useRef<HTMLUListElement>(null);
  const plural = kind === "album" ? "albums" : "artists";
  if (list.isLoading) return <LikedRowsSkeleton label={t("loading")} />;
  if (list.isError) return <QueryBoundary isError error={list.error} onRetry={list.refetch} isRetrying={list.isFetching} />;
  if (list.rows.length === 0) {
    const Icon = kind === "album" ? Disc3 : UserRound;
    return <EmptyState icon={<Icon className="size-5" aria-hidden />} title={t(`${plural}_empty_title`)} description={t(`${plural}_empty_hint`)} />;
  }
  return (
    <VirtualList
      items={list.rows}
      label={t(`${plural}_list_label`)}
      itemKey={idOf}
      rowHeight={likedRowHeight}
      part={plural}
      scrollRestorationId={`liked-${plural}`}
      listRef={listElement}
      renderItem={(row) => (
        <LikedRow
          kind={kind}
          texts={texts(row, t)}
          t={t}
          onPlay={() => onPlay(row)}
          onUnlike={(button) => {
            focusRowNeighbour(button, listElement.current, rowSelector);
            void unlike(kind, idOf(row));
          }}
        />
      )}
    />
  );
}

function LikedAlbumsTab({ t }: { t: Translate }) {
  const albums = useLikedAlbums();
  const playAlbum = usePlayAlbumTile();
  return <LikedList kind="album" list={{ ...albums, rows: albums.albums }} idOf={(row) => row.albumId} texts={likedAlbumTexts} onPlay={(row) => void playAlbum(row)} t={t} />;
}

function LikedArtistsTab({ t }: { t: Translate }) {
  const artists = useLikedArtists();
  return (
    <LikedList
      kind="artist"
      list={{ ...artists, rows: artists.artists }}
      idOf={(row) => row.artistId}
      texts={likedArtistTexts}
      onPlay={(row) => void playArtistByName(row, "screens.liked.failed_play")}
      t={t}
    />
  );
}

export function LikedScreen() {
  const t = useTranslator("screens.liked");
  const { tab } = validateLikedSearch(likedRoute.useSearch());
  const navigate = useNavigate();
  const counts = useQuery(likedCountsOptions()).data;
  const query = useLikedSongsQuery();
  const { play } = usePlayFromList(query);
  const songs = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  const selectTab = (next: string) => void navigate({ to: "/liked", search: { tab: next as LikedTab }, replace: true });

  return (
    <div data-zuno="liked" className="flex h-full flex-col">
      <ScreenHeader
        title={t("title")}
        description={t("description")}
        actions={
          tab === "songs" && (songs.data?.total ?? 0) > 0 ? (
            <Button data-zuno-part="play-all" onClick={() => void play(0)} icon={<Play className="size-4" aria-hidden />}>
              {t("play_all")}
            </Button>
          ) : undefined
        }
      />
      <Tabs value={tab} onValueChange={selectTab} className="min-h-0 flex-1 px-6">
        <TabsList label={t("tabs_label")}>
          <TabsTrigger value="songs" badge={<Badge count={counts?.tracks ?? 0} />}>
            {t("tabs.songs")}
          </TabsTrigger>
          <TabsTrigger value="albums" badge={<Badge count={counts?.albums ?? 0} />}>
            {t("tabs.albums")}
          </TabsTrigger>
          <TabsTrigger value="artists" badge={<Badge count={counts?.artists ?? 0} />}>
            {t("tabs.artists")}
          </TabsTrigger>
        </TabsList>
        <TabsContent value="songs" focusable={false} className="min-h-0 flex-1">
          <LikedSongs query={query} />
        </TabsContent>
        <TabsContent value="albums" focusable={false} className="min-h-0 flex-1">
          <LikedAlbumsTab t={t} />
        </TabsContent>
        <TabsContent value="artists" focusable={false} className="min-h-0 flex-1">
          <LikedArtistsTab t={t} />
        </TabsContent>
      </Tabs>
    </div>
  );
}
