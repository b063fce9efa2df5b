// An album's page: the way back to the Albums screen as the user left it, the header on the
// cover's accent colours with the cover, the facts and the quality badge, Play, Shuffle, the like, "Change cover" and "More
// actions", the songs by disc, and more albums by the same artist. A bad id or an album that is gone shows the gone
// state.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, Link } from "@tanstack/react-router";
import { Heart, ImageUp, Play, Shuffle } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { useStore } from "zustand";

import { formatLongDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { albumsBrowseStore, type BrowseSearch } from "../ipc/browse-memory";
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
import { Tooltip } from "../ui/tooltip";
import { parsePositiveId } from "../ui/search-rules";
import { AlbumCoverDialog } from "./album-cover-dialog";
import { qualityBadge } from "./album-rules";
import { useAlbumPlayback } from "./use-album-playback";
import type { AlbumPageDetailDto } from "../ipc/generated/wire-types";

const detailRoute = getRouteApi("/albums/$albumId");
const loadingRows = 8;

const isNotFound = (error: unknown) => error instanceof IpcError && error.code === "ALBUM_NOT_FOUND";

function albumPageOptions(id: number) {
  return {
    queryKey: queryKeys.albums.page(id),
    queryFn: () => catalogApi.albumPage(id),
    retry: (failures: number, error: unknown) => !isNotFound(error) && failures < 2,
  };
}

function BackLink({ search, label }: { search: BrowseSearch; label: string }) {
  return (
    <Link to="/albums" search={search as never} data-zuno-part="back" className="text-sm text-muted-foreground hover:underline">
      {label}
    </Link>
  );
}

function AlbumLoading({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} className="flex flex-col gap-6">
      <div className="flex gap-6">
        <Skeleton width={320} height={320} />
        <div className="flex flex-1 flex-col justify-end gap-3">
          <Skeleton width="30%" height={14} />
          <Skeleton width="60%" height={32} />
          <Skeleton width="40%" height={14} />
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

function AlbumPage({ page }: { page: AlbumPageDetailDto }) {
  const t = useTranslator("screens.album_detail");
  const { album } = page;
  const name = album.album || t("unknown_album");
  const artist = album.artist || t("unknown_artist");
  const playback = useAlbumPlayback(page);
  const setLiked = usePageLike(queryKeys.albums.page(album.albumId), "album", album.albumId, "screens.album_detail.failed_like");
  const actions = useTrackActionSet({ ids: playback.ids, count: playback.ids.length, play: playback.play, omit: pageMenuOmits });
  const none = playback.ids.length === 0;
  const [coverOpen, setCoverOpen] = useState(false);
  const badge = qualityBadge(page);
  const accent = useArtAccent(album.coverHash || null);
  const facts = [
    album.year !== null && album.year !== undefined ? String(album.year) : null,
    t("tracks_count", { count: album.trackCount }),
    formatLongDuration(album.durationMs),
    page.playCount > 0 ? t("plays", { count: page.playCount }) : null,
  ].filter((fact): fact is string => fact !== null);

  return (
    <>
      <header
        data-zuno-part="hero"
        style={accent as CSSProperties}
        className="art-accent flex flex-wrap items-end gap-6 rounded-xl bg-linear-to-b from-art-accent-wash/15 to-transparent p-4"
      >
        <Cover hash={album.coverHash || null} name={name} size="xl" pixels={320} alt={t("cover_alt", { name })} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <span className="text-xs font-medium uppercase tracking-wide text-muted-foreground">
            {t("kind")}
          </span>
          <h1 data-zuno-part="title" title={name} className="truncate font-display text-4xl font-bold">
            {name}
          </h1>
          {album.artistId !== null && album.artistId !== undefined && album.artistId > 0 ? (
            <Link to="/artists/$artistId" params={{ artistId: String(album.artistId) }} data-zuno-part="artist" className="w-fit font-medium hover:underline">
              {artist}
            </Link>
          ) : (
            <span data-zuno-part="artist" className="font-medium">
              {artist}
            </span>
          )}
          <div className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
            <span data-zuno-part="facts">{facts.join(" · ")}</span>
            {badge?.kind === "hiRes" && (
              <Tooltip content={t("hi_res_hint", { bits: badge.bits, khz: badge.khz })}>
                <span data-zuno-part="quality" tabIndex={0} className="rounded border border-primary px-1.5 text-xs font-semibold text-primary">
                  {t("hi_res", { bits: badge.bits, khz: badge.khz })}
                </span>
              </Tooltip>
            )}
            {badge?.kind === "lossless" && (
              <span data-zuno-part="quality" className="rounded border px-1.5 text-xs font-semibold">
                {t("lossless")}
              </span>
            )}
          </div>
          <div data-zuno-part="actions" className="mt-2 flex flex-wrap items-center gap-2">
            <Button data-zuno-part="play" disabled={none} onClick={() => void playback.play()}>
              <Play className="size-4 fill-current" aria-hidden />
              {t("play")}
            </Button>
            <Button data-zuno-part="shuffle" variant="outline" disabled={none} onClick={() => void playback.shuffle()}>
              <Shuffle className="size-4" aria-hidden />
              {t("shuffle")}
            </Button>
            <Button
              variant="outline"
              size="icon"
              aria-label={t("like_album", { name })}
              aria-pressed={page.liked}
              onClick={() => void setLiked(!page.liked)}
            >
              <Heart className={cn("size-4", page.liked && "fill-primary text-primary")} aria-hidden />
            </Button>
            <Button data-zuno-part="change-cover" variant="outline" onClick={() => setCoverOpen(true)}>
              <ImageUp className="size-4" aria-hidden />
              {t("change_cover")}
            </Button>
            <MoreActionsButton label={t("more")} menuLabel={t("menu_label_album")} groups={actions.groups} disabled={none} />
          </div>
        </div>
      </header>
      <AlbumCoverDialog album={{ albumId: album.albumId, name, coverHash: album.coverHash || null }} open={coverOpen} onOpenChange={setCoverOpen} />
      <AlbumTrackList tracks={page.tracks} albumArtist={album.artist} onPlay={(id) => void playback.play(id)} />
      {page.truncated && (
        <p data-zuno-part="truncated" className="text-sm text-muted-foreground">
          {t("truncated", { count: page.tracks.length })}
        </p>
      )}
      {page.moreByArtist.length > 0 && (
        <section data-zuno-part="more-by" className="flex flex-col gap-3">
          <h2 className="font-display text-xl font-semibold">{t("more_by", { artist })}</h2>
          <AlbumTileRow albums={page.moreByArtist} label={t("more_by_label", { artist })} />
        </section>
      )}
    </>
  );
}

export function AlbumDetailScreen() {
  const t = useTranslator("screens.album_detail");
  const { albumId } = detailRoute.useParams();
  const id = parsePositiveId(albumId);
  const back = useStore(albumsBrowseStore, (s) => s.search);
  const query = useQuery({ ...albumPageOptions(id ?? 0), enabled: id !== undefined });

  let body;
  if (id === undefined || isNotFound(query.error)) {
    body = <GoneState title={t("gone_title")} hint={t("gone_hint")} back={t("back")} to="/albums" search={back} />;
  } else if (query.isPending) body = <AlbumLoading label={t("loading")} />;
  else if (query.isError) body = <QueryBoundary isError error={query.error} onRetry={() => void query.refetch()} isRetrying={query.isFetching} />;
  else body = <AlbumPage page={query.data} />;

  return (
    <div data-zuno="album-detail" data-scroll-restoration-id={`album-${albumId}`} className="h-full overflow-y-auto">
      <div className="flex flex-col gap-6 px-6 py-4">
        <BackLink search={back} label={t("back")} />
        {body}
      </div>
    </div>
  );
}
