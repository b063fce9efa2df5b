// What a search result plays: songs with the search as the source and the query as its label,
// an album as its tile does, an artist by name (everything by it, with the artist as the source).
// The player store presents its own failures; a failed read of an artist's songs is presented
// here.
import { useCallback, useMemo } from "react";

import { playerStore } from "../ipc/player-store";
import { playArtistByName, usePlayAlbumTile } from "../library/play-tiles";
import type { ArtistRowDto } from "../ipc/generated/wire-types";

export async function playSearchTracks(ids: readonly number[], startIndex: number, query: string): Promise<void> {
  if (ids.length === 0) return;
  await playerStore.getState().playPlaylist(ids, startIndex, { kind: "search", id: null, label: query });
}

export function useSearchPlayback() {
  const playAlbum = usePlayAlbumTile();
  const playArtist = useCallback((row: ArtistRowDto) => playArtistByName(row, "screens.search.failed_play"), []);
  return useMemo(() => ({ playTracks: playSearchTracks, playAlbum, playArtist }), [playAlbum, playArtist]);
}
