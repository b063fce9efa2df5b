// A search result as one 56 px button: a small cover (round for an artist), the title, a
// subtitle, an optional trailing text and a play mark shown on hover or focus. The texts of each
// kind of result are worked out here, for the rows and the best match card alike.
import { Play } from "lucide-react";
import type { ReactNode } from "react";

import { formatDuration } from "../i18n/formatters";
import type { Translate } from "../i18n/translate";
import { Cover } from "../ui/cover";
import type { AlbumRowDto, ArtistRowDto, PlaylistDto, TrackRowDto } from "../ipc/generated/wire-types";

export const searchRowHeight = 56;

export type SearchKind = "track" | "album" | "artist" | "playlist";

export interface SearchRowTexts {
  title: string;
  subtitle: string;
  trailing?: string;
  coverHash: string;
  /** What the cover's letter stands for. */
  coverName: string;
}

export function trackTexts(row: TrackRowDto, t: Translate): SearchRowTexts {
  const artist = row.artist || t("unknown_artist");
  return {
    title: row.title || t("unknown_title"),
    subtitle: row.album ? `${artist} · ${row.album}` : artist,
    trailing: formatDuration(row.durationMs),
    coverHash: row.coverHash,
    coverName: row.album || row.title,
  };
}

export function albumTexts(row: AlbumRowDto, t: Translate): SearchRowTexts {
  const artist = row.artist || t("unknown_artist");
  return {
    title: row.album || t("unknown_album"),
    subtitle: row.year ? `${artist} · ${row.year}` : artist,
    coverHash: row.coverHash,
    coverName: row.album,
  };
}

export function artistTexts(row: ArtistRowDto, t: Translate): SearchRowTexts {
  return {
    title: row.artist || t("unknown_artist"),
    subtitle: t("artist_counts", { albums: t("albums_count", { count: row.albumCount }), tracks: t("tracks_count", { count: row.trackCount }) }),
    coverHash: row.coverHash,
    coverName: row.artist,
  };
}

export function playlistTexts(row: PlaylistDto, t: Translate): SearchRowTexts {
  return {
    title: row.name,
    subtitle: `${t(row.smart ? "smart_playlist" : "playlist")} · ${t("tracks_count", { count: row.trackCount })}`,
    coverHash: row.coverHashes[0] ?? "",
    coverName: row.name,
  };
}

export interface SearchRowProps {
  kind: SearchKind;
  texts: SearchRowTexts;
  label: string;
  onPlay: () => void;
  /** Drawn in place of the subtitle's text (a lyrics hit's snippet). */
  subtitle?: ReactNode;
}

export function SearchRow({ kind, texts, label, onPlay, subtitle }: SearchRowProps) {
  return (
    <button
      type="button"
      data-zuno="search-row"
      data-zuno-kind={kind}
      aria-label={label}
      onClick={onPlay}
      className="group flex h-14 w-full items-center gap-3 rounded-md px-2 text-left hover:bg-accent/50 focus-visible:bg-accent/50 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
    >
      <Cover hash={texts.coverHash || null} name={texts.coverName} size="sm" shape={kind === "artist" ? "round" : "square"} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span data-zuno-part="title" className="truncate text-sm font-medium">
          {texts.title}
        </span>
        {(subtitle !== undefined || texts.subtitle !== "") && (
          <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
            {subtitle ?? texts.subtitle}
          </span>
        )}
      </span>
      {texts.trailing !== undefined && (
        <span data-zuno-part="duration" className="shrink-0 text-xs tabular-nums text-muted-foreground">
          {texts.trailing}
        </span>
      )}
      <Play aria-hidden className="size-4 shrink-0 opacity-0 group-hover:opacity-100 group-focus-visible:opacity-100" />
    </button>
  );
}
