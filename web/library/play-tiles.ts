// What a tile's play button does. An album plays its available songs in album order, labelled
// with its title as stored (empty for a folder's untitled album); an artist plays the ids of its
// page, read through the cache and reused for 30 s, and a second press while one is being
// prepared does nothing. A failed read is presented here; the player store presents its own.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef } from "react";

import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "./catalog-api";
import type { AlbumPageDetailDto, AlbumRowDto, ArtistRowDto } from "../ipc/generated/wire-types";

export const artistPageReuseMs = 30_000;

/** The ids of the album's songs that can be played, in page order. */
export function playableAlbumIds(page: AlbumPageDetailDto): number[] {
  return page.tracks.filter((track) => !track.unavailable).map((track) => track.id);
}

export function usePlayAlbumTile(): (row: AlbumRowDto) => Promise<void> {
  return useCallback(async (row: AlbumRowDto) => {
    let page: AlbumPageDetailDto;
    try {
      page = await catalogApi.albumPage(row.albumId);
    } catch (error) {
      presentError(error, { key: "components.album_tile.failed_play" });
      return;
    }
    const ids = playableAlbumIds(page);
    if (ids.length === 0) return;
    await playerStore.getState().playPlaylist(ids, 0, { kind: "album", id: row.albumId, label: page.album.album });
  }, []);
}

/**
 * Plays everything by the row's artist, looked up by name, from the first song, with the artist as
 * the source; a failed read is presented with `failedKey`.
 */
export async function playArtistByName(row: ArtistRowDto, failedKey: string): Promise<void> {
  let ids: number[];
  try {
    const detail = await catalogApi.artistDetail(row.artist);
    ids = detail.tracks.map((track) => track.id);
  } catch (error) {
    presentError(error, { key: failedKey });
    return;
  }
  if (ids.length === 0) return;
  await playerStore.getState().playPlaylist(ids, 0, { kind: "artist", id: row.artistId, label: row.artist });
}

export function usePlayArtistTile(): (row: ArtistRowDto) => Promise<void> {
  const client = useQueryClient();
  const preparing = useRef(new Set<number>());
  return useCallback(
    async (row: ArtistRowDto) => {
      const id = row.artistId;
      if (preparing.current.has(id)) return;
      preparing.current.add(id);
      try {
        let ids: number[];
        let name: string;
        try {
          const page = await client.fetchQuery({ queryKey: queryKeys.artists.page(id), queryFn: () => catalogApi.artistPage(id), staleTime: artistPageReuseMs, retry: false });
          ids = page.trackIds;
          name = page.artist.artist;
        } catch (error) {
          presentError(error, { key: "components.artist_tile.failed_play" });
          return;
        }
        if (ids.length === 0) return;
        await playerStore.getState().playPlaylist(ids, 0, { kind: "artist", id, label: name });
      } finally {
        preparing.current.delete(id);
      }
    },
    [client],
  );
}
