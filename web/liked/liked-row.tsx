// A liked album or artist: the cover (round for an artist), the title, a subtitle, a play button
// and the filled heart that removes the like.
import { Heart, Play } from "lucide-react";

import { formatLongDuration } from "../i18n/formatters";
import type { Translate } from "../i18n/translate";
import { Cover } from "../ui/cover";
import { IconButton } from "../ui/icon-button";
import type { AlbumRowDto, ArtistRowDto } from "../ipc/generated/wire-types";
import type { LikedKind } from "./liked-lists";

export const likedRowHeight = 72;

interface LikedRowTexts {
  title: string;
  subtitle: string;
  coverHash: string;
  coverName: string;
}

export function likedAlbumTexts(row: AlbumRowDto, t: Translate): LikedRowTexts {
  return {
    title: row.album || t("unknown_album"),
    subtitle: t("album_subtitle", { artist: row.artist || t("unknown_artist"), count: row.trackCount, duration: formatLongDuration(row.durationMs) }),
    coverHash: row.coverHash,
    coverName: row.album,
  };
}

export function likedArtistTexts(row: ArtistRowDto, t: Translate): LikedRowTexts {
  return {
    title: row.artist || t("unknown_artist"),
    subtitle: t("artist_subtitle", { albums: t("artist_albums", { count: row.albumCount }), tracks: t("artist_tracks", { count: row.trackCount }) }),
    coverHash: row.coverHash,
    coverName: row.artist,
  };
}

export interface LikedRowProps {
  kind: LikedKind;
  texts: LikedRowTexts;
  onPlay: () => void;
  onUnlike: (button: HTMLElement) => void;
  t: Translate;
}

export function LikedRow({ kind, texts, onPlay, onUnlike, t }: LikedRowProps) {
  return (
    <div data-zuno="liked-row" data-zuno-kind={kind} className="flex h-[72px] items-center gap-3 rounded-md px-2 hover:bg-accent/50">
      <Cover hash={texts.coverHash || null} name={texts.coverName} size="md" shape={kind === "artist" ? "round" : "square"} className="size-14" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span data-zuno-part="title" className="truncate text-sm font-medium">
          {texts.title}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {texts.subtitle}
        </span>
      </div>
      <IconButton data-zuno-part="play" label={t(kind === "album" ? "play_album" : "play_artist", { name: texts.title })} onClick={onPlay}>
        <Play className="size-4" aria-hidden />
      </IconButton>
      <IconButton data-zuno-part="remove" aria-pressed label={t(kind === "album" ? "unlike_album" : "unlike_artist", { name: texts.title })} onClick={(event) => onUnlike(event.currentTarget)}>
        <Heart className="size-4 fill-current text-primary" aria-hidden />
      </IconButton>
    </div>
  );
}
