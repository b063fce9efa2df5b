// Playing from the preview's results: a song plays all the preview's songs from its place, an
// album or artist plays as its own row does; every play remembers the query as a recent search.
import { useMemo } from "react";

import type { SearchPreview } from "./search-preview";
import { useSearchPlayback } from "./use-search-playback";
import type { AlbumRowDto, ArtistRowDto } from "../ipc/generated/wire-types";

export interface SearchResultPlay {
  track: (index: number) => void;
  album: (row: AlbumRowDto) => void;
  artist: (row: ArtistRowDto) => void;
}

export function useSearchResultPlay(query: string, preview: SearchPreview | undefined, remember: (text: string) => void): SearchResultPlay {
  const playback = useSearchPlayback();
  return useMemo(() => {
    const label = query.trim();
    return {
      track: (index: number) => {
        remember(label);
        const ids = preview?.tracks.map((row) => row.id) ?? [];
        void playback.playTracks(ids, index >= 0 && index < ids.length ? index : 0, label);
      },
      album: (row: AlbumRowDto) => {
        remember(label);
        void playback.playAlbum(row);
      },
      artist: (row: ArtistRowDto) => {
        remember(label);
        void playback.playArtist(row);
      },
    };
  }, [query, preview, remember, playback]);
}
