// The liked albums and artists, newest like first, each pulled whole in pages of 500 under the
// `liked` family; and unliking one of them. The row stays until the family is read again, which
// every settled unlike starts.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { useAlbumRows, useArtistRows } from "../library/use-album-rows";

const fetchLikedAlbums = (offset: number, limit: number) =>
  catalogApi.albumsPage({ text: null, sort: "likedAt", dir: "desc", offset, limit, liked: true, genre: null, yearMin: null, yearMax: null });

const fetchLikedArtists = (offset: number, limit: number) => catalogApi.artistsPage({ text: null, sort: "likedAt", dir: "desc", offset, limit, liked: true, genre: null });

export const useLikedAlbums = () => useAlbumRows(queryKeys.liked.albums(), fetchLikedAlbums);

export const useLikedArtists = () => useArtistRows(queryKeys.liked.artists(), fetchLikedArtists);

export type LikedKind = "album" | "artist";

export function useUnlike(): (kind: LikedKind, id: number) => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    async (kind: LikedKind, id: number) => {
      try {
        await callCommand(core.favoriteSet(kind, [id], false));
      } catch (error) {
        presentError(error, { key: "screens.liked.failed_like" });
      } finally {
        void client.invalidateQueries({ queryKey: queryKeys.liked.all() });
      }
    },
    [client],
  );
}
