// One entry of the playlists screen, as a tile of the grid or a row of the list: a folder (its
// link opens it on the screen) or a playlist (its link opens the playlist; a play button beside).
// The title link is stretched over the whole entry, and comes first in the focus order.
import { Link } from "@tanstack/react-router";
import { Folder, Pin, Play, Sparkles } from "lucide-react";
import { memo } from "react";

import { formatLongDuration } from "../i18n/formatters";
import { useTranslator, type Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { PlaylistCover } from "./playlist-cover";
import type { PlaylistTreeEntry } from "./playlist-tree";
import type { PlaylistsLayout } from "./playlists-view-store";

export interface PlaylistIndexTileProps {
  entry: PlaylistTreeEntry;
  layout: PlaylistsLayout;
  onPlay: (playlist: PlaylistDto) => void;
}

const stretched = "after:absolute after:inset-0 after:content-[''] focus-visible:outline-none focus-visible:after:rounded-md focus-visible:after:ring-2 focus-visible:after:ring-ring";

const gridPlayClass =
  "absolute right-2 z-10 rounded-full bg-primary text-primary-foreground shadow-md opacity-0 hover:bg-primary/90 group-hover/tile:opacity-100 group-focus-within/tile:opacity-100 pointer-coarse:opacity-100";

export const PlaylistIndexTileView = memo(function PlaylistIndexTileView({ entry, layout, onPlay, t, width }: PlaylistIndexTileProps & { t: Translate; width?: number }) {
  const grid = layout === "grid";
  if (entry.kind === "folder") {
    const { folder, playlistCount } = entry;
    return (
      <div data-zuno="playlist-index-tile" data-kind="folder" className={cn("group/tile relative flex min-w-0", grid ? "flex-col gap-2" : "h-11 items-center gap-3")}>
        <div
          aria-hidden="true"
          data-zuno-part="cover"
          className={cn("flex shrink-0 items-center justify-center rounded-md bg-muted text-muted-foreground", grid ? "aspect-square w-full" : "size-10")}
        >
          <Folder size={grid ? 48 : 20} />
        </div>
        <div className="flex min-w-0 flex-col">
          <Link
            to={"/playlists" as never}
            search={{ folder: folder.id } as never}
            data-zuno-part="title"
            aria-label={t("folder_card", { name: folder.name, count: playlistCount })}
            className={cn("truncate text-sm font-medium", stretched)}
          >
            {folder.name}
          </Link>
          <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
            {t("folder_playlists", { count: playlistCount })}
          </span>
        </div>
      </div>
    );
  }
  const { playlist } = entry;
  const play = (
    <Button
      size="icon"
      variant="ghost"
      aria-label={t("play", { name: playlist.name })}
      data-zuno-part="play"
      disabled={playlist.trackCount === 0}
      className={grid ? gridPlayClass : "relative z-10 shrink-0"}
      style={grid && width !== undefined ? { top: width - 48 } : undefined}
      onClick={() => onPlay(playlist)}
    >
      <Play className="size-4 fill-current" aria-hidden />
    </Button>
  );
  return (
    <div
      data-zuno="playlist-index-tile"
      data-kind={playlist.smart ? "smart" : "playlist"}
      className={cn("group/tile relative flex min-w-0", grid ? "flex-col gap-2" : "h-11 items-center gap-3")}
    >
      <PlaylistCover playlist={playlist} size={grid ? "fill" : "sm"} pixels={grid ? 320 : 96} className={grid ? "aspect-square w-full" : "shrink-0"} />
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex min-w-0 items-center gap-1">
          <Link
            to={`/playlists/${playlist.id}` as never}
            search={{ sort: "custom", dir: "asc" } as never}
            data-zuno-part="title"
            aria-label={t("open", { name: playlist.name })}
            className={cn("min-w-0 truncate text-sm font-medium", stretched)}
          >
            {playlist.name}
          </Link>
          {playlist.smart && <Sparkles role="img" aria-label={t("smart")} size={12} className="shrink-0 text-muted-foreground" />}
          {playlist.pinned && <Pin role="img" aria-label={t("pinned")} size={12} className="shrink-0 text-muted-foreground" />}
        </div>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {t("stats", { count: playlist.trackCount, duration: formatLongDuration(playlist.durationMs) })}
          {playlist.unavailableCount > 0 && (
            <>
              {" · "}
              <span data-zuno-part="missing" className="text-warning">
                {t("missing", { count: playlist.unavailableCount })}
              </span>
            </>
          )}
        </span>
      </div>
      {play}
    </div>
  );
});

/**
 * The tile with the texts of `screens.playlists` (the screen's grid hands its tiles one translator).
 * @public
 */
export function PlaylistIndexTile(props: PlaylistIndexTileProps) {
  const t = useTranslator("screens.playlists");
  return <PlaylistIndexTileView {...props} t={t} />;
}
