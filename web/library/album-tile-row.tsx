// A horizontal row of 10 rem album tiles (an album page's "More by", an artist page's albums),
// each played through the tile's own play action. One tooltip serves the row.
import { useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { AlbumTileView } from "./album-tile";
import { usePlayAlbumTile } from "./play-tiles";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

const tileWidthPx = 160;

export function AlbumTileRow({ albums, label }: { albums: readonly AlbumRowDto[]; label: string }) {
  const t = useTranslator("components.album_tile");
  const play = usePlayAlbumTile();
  const box = useRef<HTMLUListElement>(null);
  return (
    <>
      <ul ref={box} aria-label={label} className="flex gap-4 overflow-x-auto pb-2">
        {albums.map((row) => (
          <li key={row.albumId} className="w-40 shrink-0">
            <AlbumTileView row={row} onPlay={play} t={t} width={tileWidthPx} />
          </li>
        ))}
      </ul>
      <DelegatedTooltip container={box} />
    </>
  );
}
