// Home: a greeting chosen once when the screen opens and "Shuffle all", then the shelves in the
// order of the layout settings, all from one `home_sections` call made again on every visit.
// Until the first answer: a skeleton of three shelves; a first load that failed: the error with
// retry (a failed reload keeps the shelves); a library without tracks: one of three empty states.
import { useQuery } from "@tanstack/react-query";
import { Link } from "@tanstack/react-router";
import { EyeOff, FolderPlus, Loader, SearchX, Shuffle } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useStore } from "zustand";

import { usePlaylistActions } from "../collections/playlist-actions";
import { PlaylistIndexTile } from "../collections/playlist-index-tile";
import { useTranslator, type Translate } from "../i18n/translate";
import { libraryScanStore } from "../ipc/library-scan-store";
import { playerStore } from "../ipc/player-store";
import { QueryBoundary } from "../ipc/query-boundary";
import { useSettings } from "../ipc/settings-query";
import { AlbumTile } from "../library/album-tile";
import { ArtistTile } from "../library/artist-tile";
import { usePlayAlbumTile, usePlayArtistTile } from "../library/play-tiles";
import { Button } from "../ui/button";
import { ScreenHeader } from "../ui/screen-header";
import { EmptyState } from "../ui/empty-state";
import { Skeleton } from "../ui/skeleton";
import { homeSectionsOptions } from "./home-query";
import { greetingFor, shownSections, type HomeSectionId } from "./home-rules";
import { HomeShelf, type ShelfItem } from "./home-shelf";
import { HomeStats } from "./home-stats";
import type { AlbumRowDto, HomeSectionsDto } from "../ipc/generated/wire-types";

const linkClass = "shrink-0 text-sm text-muted-foreground hover:text-foreground hover:underline";

function HomeSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-busy="true" aria-label={label} data-zuno-part="skeleton" className="flex flex-col gap-8">
      {Array.from({ length: 3 }, (_, shelf) => (
        <div key={shelf} className="flex flex-col gap-3">
          <Skeleton width={180} height={24} />
          <div className="flex gap-density overflow-hidden">
            {Array.from({ length: 6 }, (_, tile) => (
              <div key={tile} className="flex w-cover shrink-0 flex-col gap-2">
                <Skeleton className="aspect-square w-full" />
                <Skeleton height={12} className="w-3/4" />
                <Skeleton height={10} className="w-1/2" />
              </div>
            ))}
          </div>
        </div>
      ))}
    </div>
  );
}

function HomeEmpty({ rootCount }: { rootCount: number }) {
  const t = useTranslator("screens.home");
  const scanning = useStore(libraryScanStore, (s) => s.isScanning);
  const toLibrary = (label: string) => (
    <Button asChild variant="outline">
      <Link to={"/settings" as never} search={{ section: "library" } as never}>
        {label}
      </Link>
    </Button>
  );
  if (rootCount === 0) {
    return <EmptyState icon={<FolderPlus aria-hidden />} title={t("empty_title")} description={t("empty_hint")} action={toLibrary(t("empty_action"))} />;
  }
  if (scanning) return <EmptyState icon={<Loader aria-hidden />} title={t("scanning_title")} description={t("scanning_hint")} />;
  return <EmptyState icon={<SearchX aria-hidden />} title={t("nothing_found_title")} description={t("nothing_found_hint")} action={toLibrary(t("nothing_found_action"))} />;
}

function AllHidden() {
  const t = useTranslator("screens.home");
  return (
    <EmptyState
      icon={<EyeOff aria-hidden />}
      title={t("all_hidden_title")}
      description={t("all_hidden_hint")}
      action={
        <Button asChild variant="outline">
          <Link to={"/settings" as never} search={{ section: "appearance", setting: "layout" } as never}>
            {t("all_hidden_action")}
          </Link>
        </Button>
      }
    />
  );
}

function seeAll(t: Translate, heading: string, to: string, search: Record<string, string>): ReactNode {
  return (
    <Link to={to as never} search={search as never} aria-label={t("see_all_in", { name: heading })} className={linkClass}>
      {t("see_all")}
    </Link>
  );
}

interface AlbumShelfSpec {
  id: HomeSectionId;
  rows: AlbumRowDto[];
  heading: string;
  listLabel: string;
  link?: ReactNode;
}

function Sections({ sections, order }: { sections: HomeSectionsDto; order: HomeSectionId[] }) {
  const t = useTranslator("screens.home");
  const playAlbum = usePlayAlbumTile();
  const playArtist = usePlayArtistTile();
  const playlists = usePlaylistActions();
  const albumItems = (rows: AlbumRowDto[]): ShelfItem[] => rows.map((row) => ({ key: `album-${row.albumId}`, node: <AlbumTile row={row} onPlay={playAlbum} /> }));

  const continueItems: ShelfItem[] = [];
  for (const entry of sections.continueListening) {
    // An entry is its row with the kind beside the row's own fields.
    if (entry.kind === "album") continueItems.push({ key: `album-${entry.albumId}`, node: <AlbumTile row={entry} onPlay={playAlbum} /> });
    else if (entry.kind === "artist") continueItems.push({ key: `artist-${entry.artistId}`, node: <ArtistTile row={entry} onPlay={playArtist} /> });
    else {
      const tile = { kind: "playlist" as const, playlist: entry, depth: 1, parentId: entry.folderId, storedIndex: 0, siblingCount: 1 };
      continueItems.push({ key: `playlist-${entry.id}`, node: <PlaylistIndexTile entry={tile} layout="grid" onPlay={(row) => void playlists.play(row)} /> });
    }
  }
  const albumShelves: Partial<Record<HomeSectionId, AlbumShelfSpec>> = {
    "recently-added": {
      id: "recently-added",
      rows: sections.recentlyAdded,
      heading: t("recently_added"),
      listLabel: t("recently_added_label"),
      link: seeAll(t, t("recently_added"), "/albums", { sort: "added" }),
    },
    favorites: { id: "favorites", rows: sections.favorites, heading: t("favorites"), listLabel: t("favorites_label"), link: seeAll(t, t("favorites"), "/liked", { tab: "albums" }) },
    rediscover: { id: "rediscover", rows: sections.rediscover, heading: t("rediscover"), listLabel: t("rediscover_label") },
    "on-this-day": { id: "on-this-day", rows: sections.onThisDay, heading: t("on_this_day"), listLabel: t("on_this_day_label") },
  };

  if (order.length === 0) return <AllHidden />;
  return (
    <div className="flex flex-col gap-8">
      {order.map((id) => {
        if (id === "stats") return <HomeStats key={id} stats={sections.stats} />;
        if (id === "continue-listening") {
          if (continueItems.length === 0) return null;
          return (
            <HomeShelf
              key={id}
              id={id}
              heading={t("continue_listening")}
              listLabel={t("continue_listening_label")}
              link={
                <Link to={"/history" as never} search={{ range: "all" } as never} aria-label={t("see_history_label")} className={linkClass}>
                  {t("see_history")}
                </Link>
              }
              items={continueItems}
            />
          );
        }
        const shelf = albumShelves[id];
        if (!shelf || shelf.rows.length === 0) return null;
        return <HomeShelf key={id} id={id} heading={shelf.heading} listLabel={shelf.listLabel} link={shelf.link} items={albumItems(shelf.rows)} />;
      })}
    </div>
  );
}

export function HomeScreen() {
  const t = useTranslator("screens.home");
  // Chosen once when the screen opens.
  const [greeting] = useState(() => greetingFor(new Date().getHours()));
  const home = useQuery(homeSectionsOptions());
  const { data: settings } = useSettings();
  const order = shownSections(settings?.layout?.homeOrder ?? [], settings?.layout?.homeHidden ?? []);
  const sections = home.data;
  const trackCount = sections?.stats.trackCount ?? 0;

  let body: ReactNode;
  if (!sections && home.isPending) body = <HomeSkeleton label={t("loading")} />;
  else if (!sections) body = <QueryBoundary isError error={home.error} onRetry={() => void home.refetch()} isRetrying={home.isFetching} />;
  else if (trackCount === 0) body = <HomeEmpty rootCount={sections.stats.rootCount} />;
  else body = <Sections sections={sections} order={order} />;

  return (
    <div data-zuno="home" data-scroll-restoration-id="home" className="flex h-full flex-col overflow-auto px-6 pb-8">
      <ScreenHeaderWithShuffle title={t(`greeting.${greeting}`)} label={t("shuffle_all")} disabled={trackCount === 0} />
      {body}
    </div>
  );
}

function ScreenHeaderWithShuffle({ title, label, disabled }: { title: string; label: string; disabled: boolean }) {
  return (
    <ScreenHeader
      flush
      title={title}
      actions={
        <Button disabled={disabled} icon={<Shuffle className="size-4" aria-hidden />} onClick={() => void playerStore.getState().playSmartShuffle("standard")}>
          {label}
        </Button>
      }
    />
  );
}
