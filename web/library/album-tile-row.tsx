// A horizontal row of 10 rem album tiles (an album page's "More by", an artist page's albums),
// each played through the tile's own play action. One tooltip serves the row.
//
// The row's first frame holds only the tiles the widest row in the window can show (it scrolls
// sideways, so the others are out of view and its height is the same); the rest are added once
// that frame is painted. A page's arrival then lays out and draws a few tiles a row, not every
// album of a prolific artist.
import { useEffect, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { afterPaint } from "../ui/after-paint";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { AlbumTileView } from "./album-tile";
import { usePlayAlbumTile } from "./play-tiles";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

const tileWidthPx = 160;
// A tile and the row's 1 rem gap after it.
const tileStepPx = tileWidthPx + 16;

/** How many tiles a row draws first in a window this wide: every tile that fits, and one cut off at the end. */
function firstFrameTiles(windowWidth: number): number {
  return Math.max(1, Math.ceil(windowWidth / tileStepPx) + 1);
}

export function AlbumTileRow({ albums, label }: { albums: readonly AlbumRowDto[]; label: string }) {
  const t = useTranslator("components.album_tile");
  const play = usePlayAlbumTile();
  const box = useRef<HTMLUListElement>(null);
  // The window's width, read once: it needs no layout, and a later resize leaves the rest to come.
  const [first] = useState(() => firstFrameTiles(window.innerWidth));
  const [whole, setWhole] = useState(false);
  const cut = !whole && albums.length > first;
  useEffect(() => {
    if (!cut) return;
    let live = true;
    afterPaint(() => {
      if (live) setWhole(true);
    });
    return () => {
      live = false;
    };
  }, [cut]);
  const shown = cut ? albums.slice(0, first) : albums;
  return (
    <>
      <ul ref={box} aria-label={label} className="flex gap-4 overflow-x-auto pb-2">
        {shown.map((row) => (
          <li key={row.albumId} className="w-40 shrink-0">
            <AlbumTileView row={row} onPlay={play} t={t} width={tileWidthPx} />
          </li>
        ))}
      </ul>
      <DelegatedTooltip container={box} />
    </>
  );
}
