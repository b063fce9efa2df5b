// The album and artist grids: virtual grids keyed by id, each cell a tile with room for its
// 48 px of text under the cover and an 8 px gap, only the rows in view (and 3 more) drawn. One
// translator and one tooltip serve every tile of a grid.
import { useCallback, useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { VirtualGrid } from "../ui/virtual-grid";
import { AlbumTileView } from "./album-tile";
import { ArtistTileView } from "./artist-tile";
import type { AlbumRowDto, ArtistRowDto } from "../ipc/generated/wire-types";

export const defaultTileWidth = 160;
const tileHeight = (width: number) => width + 56;

export interface AlbumTileGridProps {
  albums: readonly AlbumRowDto[];
  onPlay: (row: AlbumRowDto) => void;
  label?: string;
  part?: string;
  minTileWidth?: number;
}

export function AlbumTileGrid({ albums, onPlay, label, part = "albums", minTileWidth = defaultTileWidth }: AlbumTileGridProps) {
  const t = useTranslator("components.album_tile");
  const box = useRef<HTMLDivElement>(null);
  const renderItem = useCallback((row: AlbumRowDto, _index: number, width: number) => <AlbumTileView row={row} onPlay={onPlay} t={t} width={width} />, [onPlay, t]);
  return (
    <div ref={box} className="size-full min-h-0">
      <VirtualGrid items={albums} label={label ?? t("list_label")} itemKey={albumKey} renderItem={renderItem} minColumnWidth={minTileWidth} itemHeight={tileHeight} part={part} />
      <DelegatedTooltip container={box} />
    </div>
  );
}

export interface ArtistTileGridProps {
  artists: readonly ArtistRowDto[];
  onPlay: (row: ArtistRowDto) => void;
  label?: string;
  part?: string;
}

/** @public The artist grids of the artist, genre, liked and search screens. */
export function ArtistTileGrid({ artists, onPlay, label, part = "artists" }: ArtistTileGridProps) {
  const t = useTranslator("components.artist_tile");
  const box = useRef<HTMLDivElement>(null);
  const renderItem = useCallback((row: ArtistRowDto, _index: number, width: number) => <ArtistTileView row={row} onPlay={onPlay} t={t} width={width} />, [onPlay, t]);
  return (
    <div ref={box} className="size-full min-h-0">
      <VirtualGrid items={artists} label={label ?? t("list_label")} itemKey={artistKey} renderItem={renderItem} minColumnWidth={defaultTileWidth} itemHeight={tileHeight} part={part} />
      <DelegatedTooltip container={box} />
    </div>
  );
}

const albumKey = (row: AlbumRowDto) => row.albumId;
const artistKey = (row: ArtistRowDto) => row.artistId;
