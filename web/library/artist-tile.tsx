// One artist as a tile with a round picture: like the album tile, the picture's link and the play
// button are its two tab stops, and the name and counts under it are neither tabbable nor read.
import { Play } from "lucide-react";
import { memo } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { tilePlayClass } from "./album-tile";
import { TileLink } from "./tile-link";
import type { ArtistRowDto } from "../ipc/generated/wire-types";

export interface ArtistTileProps {
  row: ArtistRowDto;
  onPlay: (row: ArtistRowDto) => void;
}

/** The tile with the texts of `components.artist_tile` from the caller's translator. */
export const ArtistTileView = memo(function ArtistTileView({ row, onPlay, t, width }: ArtistTileProps & { t: Translate; width?: number }) {
  const name = row.artist || t("unknown_artist");
  const href = `/artists/${row.artistId}`;
  const counts = t("counts", { albums: t("albums", { count: row.albumCount }), tracks: t("tracks", { count: row.trackCount }) });
  return (
    <div data-zuno="artist-tile" className="group/tile flex min-w-0 flex-col gap-2">
      <div className="relative">
        <TileLink href={href} data-zuno-part="picture" aria-label={t("open", { name })} className="block rounded-full focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring">
          <Cover hash={row.coverHash || null} name={name} size="fill" shape="round" pixels={256} fillWidth={width} />
        </TileLink>
        <Button size="icon" variant="ghost" aria-label={t("play", { name })} data-tooltip="" data-zuno-part="play" className={tilePlayClass} onClick={() => onPlay(row)}>
          <Play className="size-4 fill-current" aria-hidden />
        </Button>
      </div>
      <TileLink href={href} tabIndex={-1} aria-hidden="true" className="flex h-12 min-w-0 flex-col items-center text-center">
        <span data-zuno-part="name" title={name} className="w-full truncate text-sm font-medium">
          {name}
        </span>
        <span data-zuno-part="counts" className="w-full truncate text-xs text-muted-foreground">
          {counts}
        </span>
      </TileLink>
    </div>
  );
});

export function ArtistTile(props: ArtistTileProps) {
  const t = useTranslator("components.artist_tile");
  return <ArtistTileView {...props} t={t} />;
}
