// Playing from the preview's results: a song plays all the preview's songs from its place, an
// album, artist or playlist plays as its own row does, and a lyrics hit plays its one song;
// every play remembers the query as a recent search.
import { useMemo } from "react";

import { usePlaylistActions } from "../collections/playlist-actions";
import type { SearchPreview } from "./search-preview";
import { useSearchPlayback } from "./use-search-playback";
import type { AlbumRowDto, ArtistRowDto, PlaylistDto } from "../ipc/generated/wire-types";

export interface SearchResultPlay {
  track: (index: number) => void;
  album: (row: AlbumRowDto) => void;
  artist: (row: ArtistRowDto) => void;
  playlist: (row: PlaylistDto) => void;
  /** One song alone, with the search as the source. */
  song: (trackId: number) => void;
}

export function useSearchResultPlay(query: string, preview: SearchPreview | undefined, remember: (text: string) => void): SearchResultPlay {
  const playback = useSearchPlayback();
  const playlists = usePlaylistActions();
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
      playlist: (row: PlaylistDto) => {
        remember(label);
        void playlists.play(row);
      },
      song: (trackId: number) => {
        remember(label);
        void playback.playTracks([trackId], 0, label);
      },
    };
  }, [query, preview, remember, playback, playlists]);
}
