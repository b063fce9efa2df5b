// One album as a square cover tile. Two tab stops: the cover's link to the album and the play
// button, which shows while the tile is hovered or holds focus (always under a coarse pointer).
// The title and subtitle under the cover link to the same album but are neither tabbable nor read.
// The play button's label is its tooltip through the `DelegatedTooltip` of the grid or shelf
// around it, and a grid hands its tiles one translator, so a tile holds no subscription.
import { Play } from "lucide-react";
import { memo } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { TileLink } from "./tile-link";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

export interface AlbumTileProps {
  row: AlbumRowDto;
  onPlay: (row: AlbumRowDto) => void;
}

/** The play button over a tile's cover. */
export const tilePlayClass =
  "absolute bottom-2 right-2 rounded-full bg-primary text-primary-foreground shadow-md opacity-0 hover:bg-primary/90 group-hover/tile:opacity-100 group-focus-within/tile:opacity-100 pointer-coarse:opacity-100";

/** The tile with the texts of `components.album_tile` from the caller's translator. */
export const AlbumTileView = memo(function AlbumTileView({ row, onPlay, t, width }: AlbumTileProps & { t: Translate; width?: number }) {
  const name = row.album || t("unknown_album");
  const artist = row.artist || t("unknown_artist");
  const href = `/albums/${row.albumId}`;
  const play = t("play", { name });
  return (
    <div data-zuno="album-tile" className="group/tile flex min-w-0 flex-col gap-2">
      <div className="relative">
        <TileLink href={href} data-zuno-part="cover" aria-label={t("open", { name, artist })} className="block rounded-md focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring">
          <Cover hash={row.coverHash || null} name={name} size="fill" pixels={256} fillWidth={width} />
        </TileLink>
        <Button size="icon" variant="ghost" aria-label={play} data-tooltip="" data-zuno-part="play" className={tilePlayClass} onClick={() => onPlay(row)}>
          <Play className="size-4 fill-current" aria-hidden />
        </Button>
      </div>
      <TileLink href={href} tabIndex={-1} aria-hidden="true" className="flex h-12 min-w-0 flex-col">
        <span data-zuno-part="title" title={name} className="truncate text-sm font-medium">
          {name}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {row.year !== null && row.year !== undefined ? t("subtitle_year", { artist, year: row.year }) : artist}
        </span>
      </TileLink>
    </div>
  );
});

export function AlbumTile(props: AlbumTileProps) {
  const t = useTranslator("components.album_tile");
  return <AlbumTileView {...props} t={t} />;
}
