// The album and artist grids: virtual grids keyed by id, each cell a tile with room for its
// 48 px of text under the cover and an 8 px gap, only the rows in view (and 3 more) drawn.
import { useCallback } from "react";

import { useTranslator } from "../i18n/translate";
import { VirtualGrid } from "../ui/virtual-grid";
import { AlbumTile } from "./album-tile";
import { ArtistTile } from "./artist-tile";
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
  const renderItem = useCallback((row: AlbumRowDto) => <AlbumTile row={row} onPlay={onPlay} />, [onPlay]);
  return (
    <VirtualGrid
      items={albums}
      label={label ?? t("list_label")}
      itemKey={albumKey}
      renderItem={renderItem}
      minColumnWidth={minTileWidth}
      itemHeight={tileHeight}
      part={part}
    />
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
  const renderItem = useCallback((row: ArtistRowDto) => <ArtistTile row={row} onPlay={onPlay} />, [onPlay]);
  return (
    <VirtualGrid
      items={artists}
      label={label ?? t("list_label")}
      itemKey={artistKey}
      renderItem={renderItem}
      minColumnWidth={defaultTileWidth}
      itemHeight={tileHeight}
      part={part}
    />
  );
}

const albumKey = (row: AlbumRowDto) => row.albumId;
const artistKey = (row: ArtistRowDto) => row.artistId;
