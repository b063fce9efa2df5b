// One artist as a tile with a round picture: like the album tile, the picture's link and the play
// button are its two tab stops, and the name and counts under it are neither tabbable nor read.
import { Link } from "@tanstack/react-router";
import { Play } from "lucide-react";
import { memo } from "react";

import { useTranslator } from "../i18n/translate";
import { Cover } from "../ui/cover";
import { IconButton } from "../ui/icon-button";
import { tilePlayClass } from "./album-tile";
import type { ArtistRowDto } from "../ipc/generated/wire-types";

export interface ArtistTileProps {
  row: ArtistRowDto;
  onPlay: (row: ArtistRowDto) => void;
}

export const ArtistTile = memo(function ArtistTile({ row, onPlay }: ArtistTileProps) {
  const t = useTranslator("components.artist_tile");
  const name = row.artist || t("unknown_artist");
  const to = `/artists/${row.artistId}` as never;
  const counts = t("counts", { albums: t("albums", { count: row.albumCount }), tracks: t("tracks", { count: row.trackCount }) });
  return (
    <div data-zuno="artist-tile" className="group/tile flex min-w-0 flex-col gap-2">
      <div className="relative">
        <Link to={to} data-zuno-part="picture" aria-label={t("open", { name })} className="block rounded-full focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring">
          <Cover hash={row.coverHash || null} name={name} size="fill" shape="round" pixels={256} />
        </Link>
        <IconButton label={t("play", { name })} data-zuno-part="play" className={tilePlayClass} onClick={() => onPlay(row)}>
          <Play className="size-4 fill-current" aria-hidden />
        </IconButton>
      </div>
      <Link to={to} tabIndex={-1} aria-hidden="true" className="flex h-12 min-w-0 flex-col items-center text-center">
        <span data-zuno-part="name" title={name} className="w-full truncate text-sm font-medium">
          {name}
        </span>
        <span data-zuno-part="counts" className="w-full truncate text-xs text-muted-foreground">
          {counts}
        </span>
      </Link>
    </div>
  );
});
