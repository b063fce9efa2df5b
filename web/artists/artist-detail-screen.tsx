// An artist's page: the way back to the Artists screen as the user left it, the header on the
// picture's accent colours with the picture and the facts, Play, Shuffle, Radio, the like and "More actions", then the most played
// songs, the albums apart from the singles and EPs, the albums the artist appears on, the About
// section with what the core found online, and the notes. A bad id or an artist that is gone shows the gone state.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, Link } from "@tanstack/react-router";
import { Heart, Play, Radio, Shuffle } from "lucide-react";
import { useMemo, useState, type CSSProperties } from "react";
import { useStore } from "zustand";

import { formatLongDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { artistsBrowseStore, type BrowseSearch } from "../ipc/browse-memory";
import { IpcError } from "../ipc/ipc-error";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { AlbumTileRow } from "../library/album-tile-row";
import { AlbumTrackList } from "../library/album-track-list";
import { catalogApi } from "../library/catalog-api";
import { GoneState } from "../library/gone-state";
import { MoreActionsButton, pageMenuOmits } from "../library/more-actions-button";
import { usePageLike } from "../library/page-like";
import { useTrackActionSet } from "../library/track-action-set";
import { useArtAccent } from "../theming/art-accent";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { Skeleton } from "../ui/skeleton";
import { parsePositiveId } from "../ui/search-rules";
import { ArtistAbout, useArtistLookups, type ArtistLookups } from "./artist-about";
import { splitArtistAlbums, topSongsShown } from "./artist-rules";
import { useArtistPlayback } from "./use-artist-playback";
import type { AlbumRowDto, ArtistPageDetailDto } from "../ipc/generated/wire-types";

const detailRoute = getRouteApi("/artists/$artistId");
const loadingRows = 5;

const isNotFound = (error: unknown) => error instanceof IpcError && error.code === "ARTIST_NOT_FOUND";

function artistPageOptions(id: number) {
  return {
    queryKey: queryKeys.artists.page(id),
    queryFn: async () => {
      // The ask and answer are marked in the page's timeline, for measuring an arrival's time
      // beside the core's.
      performance.mark("zuno:artist-page-ask");
      const page = await catalogApi.artistPage(id);
      performance.mark("zuno:artist-page-answer");
      return page;
    },
    retry: (failures: number, error: unknown) => !isNotFound(error) && failures < 2,
  };
}

function ArtistLoading({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} className="flex flex-col gap-6">
      <div className="flex items-end gap-6">
        <Skeleton shape="circle" width={320} height={320} />
        <div className="flex flex-1 flex-col gap-3">
          <Skeleton width="20%" height={14} />
          <Skeleton width="50%" height={32} />
          <Skeleton width="35%" height={14} />
        </div>
      </div>
      <div className="flex flex-col gap-2">
        {Array.from({ length: loadingRows }, (_, i) => (
          <Skeleton key={i} height={40} />
        ))}
      </div>
    </div>
  );
}

function AlbumRowSection({ part, heading, label, albums }: { part: string; heading: string; label: string; albums: readonly AlbumRowDto[] }) {
  if (albums.length === 0) return null;
  return (
    <section data-zuno-part={part} className="flex flex-col gap-3">
      <h2 className="font-display text-xl font-semibold">{heading}</h2>
      <AlbumTileRow albums={albums} label={label} />
    </section>
  );
}

function ArtistPage({ page, lookups }: { page: ArtistPageDetailDto; lookups: ArtistLookups }) {
  const t = useTranslator("screens.artist_detail");
  const { artist } = page;
  const name = artist.artist || t("unknown_artist");
  const playback = useArtistPlayback(artist.artistId, artist.artist, page.trackIds);
  const setLiked = usePageLike(queryKeys.artists.page(artist.artistId), "artist", artist.artistId, "screens.artist_detail.failed_like");
  const actions = useTrackActionSet({ ids: page.trackIds, count: page.trackIds.length, play: playback.play, omit: pageMenuOmits });
  const [allTop, setAllTop] = useState(false);
  const none = page.trackIds.length === 0;
  // The translator is new with each language, and so the page draws again with it.
  const language = currentLanguage();
  const { albums, singles } = useMemo(() => splitArtistAlbums(page.albums, language), [page.albums, language]);
  const top = useMemo(() => (allTop ? page.topTracks : page.topTracks.slice(0, topSongsShown)), [allTop, page.topTracks]);
  const topRows = useMemo(() => top.map((entry) => entry.track), [top]);
  const topAlbums = useMemo(() => top.map((entry) => entry.track.album), [top]);
  const topPlays = useMemo(() => top.map((entry) => entry.plays), [top]);
  const accent = useArtAccent(artist.coverHash || null);
  const facts = [
    t("albums_count", { count: artist.albumCount }),
    t("tracks_count", { count: artist.trackCount }),
    formatLongDuration(artist.durationMs),
    page.playCount > 0 ? t("plays", { count: page.playCount }) : null,
  ].filter((fact): fact is string => fact !== null);

  return (
    <>
      <header
        data-zuno-part="hero"
        style={accent as CSSProperties}
        className="art-accent flex flex-wrap items-end gap-6 rounded-xl bg-linear-to-b from-art-accent-wash/15 to-transparent p-4"
      >
        <Cover hash={artist.coverHash || null} name={name} size="xl" pixels={320} shape="round" alt={t("picture_alt", { name })} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <span className="text-xs font-medium uppercase tracking-wide text-muted-foreground">
            {t("kind")}
          </span>
          <h1 data-zuno-part="title" title={name} className="truncate font-display text-4xl font-bold">
            {name}
          </h1>
          <span data-zuno-part="facts" className="text-sm text-muted-foreground">
            {facts.join(" · ")}
          </span>
          <div data-zuno-part="actions" className="mt-2 flex flex-wrap items-center gap-2">
            <Button data-zuno-part="play" disabled={none} onClick={() => void playback.play()}>
              <Play className="size-4 fill-current" aria-hidden />
              {t("play")}
            </Button>
            <Button data-zuno-part="shuffle" variant="outline" disabled={none} onClick={() => void playback.shuffle()}>
              <Shuffle className="size-4" aria-hidden />
              {t("shuffle")}
            </Button>
            <Button variant="outline" disabled={none} onClick={() => void playback.radio()}>
              <Radio className="size-4" aria-hidden />
              {t("radio")}
            </Button>
            <Button
              variant="outline"
              size="icon"
              aria-label={t("like_artist", { name })}
              aria-pressed={page.liked}
              onClick={() => void setLiked(!page.liked)}
            >
              <Heart className={cn("size-4", page.liked && "fill-primary text-primary")} aria-hidden />
            </Button>
            <MoreActionsButton label={t("more")} menuLabel={t("menu_label_artist")} groups={actions.groups} disabled={none} />
          </div>
        </div>
      </header>
      {page.topTracks.length > 0 && (
        <section data-zuno-part="top-songs" className="flex flex-col gap-3">
          <h2 className="font-display text-xl font-semibold">{t("top_songs")}</h2>
          <AlbumTrackList
            tracks={topRows}
            ranked
            label={t("top_songs")}
            subtitles={topAlbums}
            playCounts={topPlays}
            onPlay={(id) => void playback.play(id)}
          />
          {page.topTracks.length > topSongsShown && (
            <Button variant="ghost" size="sm" className="w-fit" data-zuno-part="show-more" onClick={() => setAllTop(!allTop)}>
              {allTop ? t("show_fewer") : t("show_more")}
            </Button>
          )}
        </section>
      )}
      <AlbumRowSection part="albums" heading={t("albums")} label={t("albums_label", { name })} albums={albums} />
      <AlbumRowSection part="singles" heading={t("singles")} label={t("singles_label", { name })} albums={singles} />
      <AlbumRowSection part="appears-on" heading={t("appears_on")} label={t("appears_on_label", { name })} albums={page.appearsOn} />
      <ArtistAbout artistId={artist.artistId} libraryName={artist.artist} shownName={name} lookups={lookups} />
      {page.idsTruncated && (
        <p data-zuno-part="truncated" className="text-sm text-muted-foreground">
          {t("truncated", { count: page.trackIds.length })}
        </p>
      )}
      {page.albums.length === 0 && page.appearsOn.length === 0 && (
        <p data-zuno-part="note" className="text-sm text-muted-foreground">
          {t("only_songs")}
        </p>
      )}
    </>
  );
}

function BackLink({ search, label }: { search: BrowseSearch; label: string }) {
  return (
    <Link to="/artists" search={search as never} data-zuno-part="back" className="text-sm text-muted-foreground hover:underline">
      {label}
    </Link>
  );
}

export function ArtistDetailScreen() {
  const t = useTranslator("screens.artist_detail");
  const { artistId } = detailRoute.useParams();
  const id = parsePositiveId(artistId);
  const back = useStore(artistsBrowseStore, (s) => s.search);
  const query = useQuery({ ...artistPageOptions(id ?? 0), enabled: id !== undefined });
  const lookups = useArtistLookups();

  let body;
  if (id === undefined || isNotFound(query.error)) {
    body = <GoneState title={t("gone_title")} hint={t("gone_hint")} back={t("back")} to="/artists" search={back} />;
  } else if (query.isPending) body = <ArtistLoading label={t("loading")} />;
  else if (query.isError) body = <QueryBoundary isError error={query.error} onRetry={() => void query.refetch()} isRetrying={query.isFetching} />;
  else body = <ArtistPage page={query.data} lookups={lookups} />;

  return (
    <div data-zuno="artist-detail" data-scroll-restoration-id={`artist-${artistId}`} className="h-full overflow-y-auto">
      <div className="flex flex-col gap-6 px-6 py-4">
        <BackLink search={back} label={t("back")} />
        {body}
      </div>
    </div>
  );
}
