// The All tab: the best match, then the first five songs, albums and artists of the preview and
// of the matching playlists, each section with "Show all in …" when it holds more. While an older query's answer is still
// shown, the tab is dimmed and busy.
import { SearchX } from "lucide-react";
import { useMemo } from "react";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator, type Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { EmptyState } from "../ui/empty-state";
import { Skeleton } from "../ui/skeleton";
import { bestMatch, type BestMatch } from "./best-match";
import { BestMatchCard } from "./best-match-card";
import { type SearchPreview } from "./search-preview";
import { albumTexts, artistTexts, playlistTexts, SearchRow, trackTexts, type SearchKind, type SearchRowTexts } from "./search-row";
import type { SearchResultPlay } from "./use-search-results";
import type { PlaylistDto } from "../ipc/generated/wire-types";

export const sectionRowLimit = 5;
const loadingRows = 8;

export type SearchSectionTab = "tracks" | "albums" | "artists" | "playlists";

// The stand-in rows pulse together, as one animation of their box, from a quarter of a second on:
// the pulse's first quarter second barely changes its opacity, yet every frame of it would be
// styled and painted again, on the main thread where the answer being waited for is handled.
// Most answers come in before then, so that skeleton is drawn once.
export function SearchRowsSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-busy="true" aria-label={label} data-zuno-part="skeleton" className="flex animate-pulse flex-col gap-1 py-2 [animation-delay:250ms]">
      {Array.from({ length: loadingRows }, (_, row) => (
        <div key={row} className="flex h-14 items-center gap-3 px-2">
          <Skeleton animation="none" className="size-10" />
          <div className="flex flex-1 flex-col gap-1.5">
            <Skeleton animation="none" height={12} className="w-48" />
            <Skeleton animation="none" height={10} className="w-32" />
          </div>
        </div>
      ))}
    </div>
  );
}

interface SectionProps<R> {
  tab: SearchSectionTab;
  kind: SearchKind;
  rows: readonly R[];
  total: number;
  texts: (row: R, t: Translate) => SearchRowTexts;
  onPlay: (row: R, index: number) => void;
  onShowAll: (tab: SearchSectionTab) => void;
  t: Translate;
}

function Section<R>({ tab, kind, rows, total, texts, onPlay, onShowAll, t }: SectionProps<R>) {
  if (rows.length === 0) return null;
  const title = t(`sections.${tab}`);
  return (
    <section data-zuno-part={tab} aria-label={title} className="flex flex-col gap-1">
      <div className="flex items-center justify-between">
        <h2 data-zuno-part="heading" className="text-lg font-semibold">
          {title}
        </h2>
        {total > sectionRowLimit && (
          <Button variant="link" size="sm" onClick={() => onShowAll(tab)}>
            {t("show_all", { section: title })}
          </Button>
        )}
      </div>
      <ul className="flex flex-col">
        {/* Keyed by place: a new answer rewrites the rows' texts rather than building new rows. */}
        {rows.slice(0, sectionRowLimit).map((row, index) => {
          const shown = texts(row, t);
          return (
            <li key={index}>
              <SearchRow kind={kind} texts={shown} label={t("play_named", { name: shown.title })} onPlay={() => onPlay(row, index)} />
            </li>
          );
        })}
      </ul>
    </section>
  );
}

export interface SearchAllTabProps {
  query: string;
  preview: SearchPreview | undefined;
  /** The playlists whose name holds the query. */
  playlists: readonly PlaylistDto[];
  /** An older query's answer is shown while this one loads. */
  stale: boolean;
  play: SearchResultPlay;
  onShowAll: (tab: SearchSectionTab) => void;
}

export function SearchAllTab({ query, preview, playlists, stale, play, onShowAll }: SearchAllTabProps) {
  const t = useTranslator("screens.search");
  const match = useMemo<BestMatch<PlaylistDto> | null>(
    () => (preview ? bestMatch(query, { tracks: preview.tracks, albums: preview.albums, artists: preview.artists, playlists }) : null),
    [query, preview, playlists],
  );
  if (!preview) return <SearchRowsSkeleton label={t("loading")} />;
  if (match === null) {
    return <EmptyState icon={<SearchX className="size-5" aria-hidden />} title={t("empty_title", { query: shownEmptyQuery(query, { ellipsis: true }) })} description={t("empty_hint")} />;
  }
  const playMatch = () => {
    if (match.kind === "track") play.track(match.index);
    else if (match.kind === "album") play.album(match.album);
    else if (match.kind === "artist") play.artist(match.artist);
    else play.playlist(match.playlist);
  };
  return (
    <div
      data-zuno-part="all"
      data-scroll-restoration-id="search-all"
      aria-busy={stale || undefined}
      className={cn("flex h-full flex-col gap-6 overflow-y-auto pb-6 transition-opacity", stale && "opacity-60")}
    >
      <BestMatchCard match={match} onPlay={playMatch} t={t} />
      <Section tab="tracks" kind="track" rows={preview.tracks} total={preview.trackTotal} texts={trackTexts} onPlay={(_row, index) => play.track(index)} onShowAll={onShowAll} t={t} />
      <Section tab="albums" kind="album" rows={preview.albums} total={preview.albumTotal} texts={albumTexts} onPlay={(row) => play.album(row)} onShowAll={onShowAll} t={t} />
      <Section tab="artists" kind="artist" rows={preview.artists} total={preview.artistTotal} texts={artistTexts} onPlay={(row) => play.artist(row)} onShowAll={onShowAll} t={t} />
      <Section tab="playlists" kind="playlist" rows={playlists} total={playlists.length} texts={playlistTexts} onPlay={(row) => play.playlist(row)} onShowAll={onShowAll} t={t} />
    </div>
  );
}
