// One album as a square cover tile. Two tab stops: the cover's link to the album and the play
// button, which shows while the tile is hovered or holds focus (always under a coarse pointer).
// The title and subtitle under the cover link to the same album but are neither tabbable nor read.
import { Link } from "@tanstack/react-router";
import { Play } from "lucide-react";
import { memo } from "react";

import { useTranslator } from "../i18n/translate";
import { Cover } from "../ui/cover";
import { IconButton } from "../ui/icon-button";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

export interface AlbumTileProps {
  row: AlbumRowDto;
  onPlay: (row: AlbumRowDto) => void;
}

/** The play button over a tile's cover. */
export const tilePlayClass =
  "absolute bottom-2 right-2 rounded-full bg-primary text-primary-foreground shadow-md opacity-0 hover:bg-primary/90 group-hover/tile:opacity-100 group-focus-within/tile:opacity-100 pointer-coarse:opacity-100";

export const AlbumTile = memo(function AlbumTile({ row, onPlay }: AlbumTileProps) {
  const t = useTranslator("components.album_tile");
  const name = row.album || t("unknown_album");
  const artist = row.artist || t("unknown_artist");
  const to = `/albums/${row.albumId}` as never;
  return (
    <div data-zuno="album-tile" className="group/tile flex min-w-0 flex-col gap-2">
      <div className="relative">
        <Link to={to} data-zuno-part="cover" aria-label={t("open", { name, artist })} className="block rounded-md focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring">
          <Cover hash={row.coverHash || null} name={name} size="fill" pixels={256} />
        </Link>
        <IconButton label={t("play", { name })} data-zuno-part="play" className={tilePlayClass} onClick={() => onPlay(row)}>
          <Play className="size-4 fill-current" aria-hidden />
        </IconButton>
      </div>
      <Link to={to} tabIndex={-1} aria-hidden="true" className="flex h-12 min-w-0 flex-col">
        <span data-zuno-part="title" title={name} className="truncate text-sm font-medium">
          {name}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {row.year !== null && row.year !== undefined ? t("subtitle_year", { artist, year: row.year }) : artist}
        </span>
      </Link>
    </div>
  );
});
