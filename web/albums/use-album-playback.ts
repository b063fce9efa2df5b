// Playing an album page: its playable ids (the songs whose files are there, in page order) from
// the chosen song, or shuffled, with the album as the source. The player store presents a
// refused `play_queue` itself.
import { useMemo } from "react";

import { playerStore } from "../ipc/player-store";
import { playableAlbumIds } from "../library/play-tiles";
import { shuffled } from "../library/shuffle";
import type { AlbumPageDetailDto, PlaySource } from "../ipc/generated/wire-types";

export interface AlbumPlayback {
  ids: number[];
  play: (trackId?: number) => Promise<void>;
  shuffle: () => Promise<void>;
}

type Play = (ids: readonly number[], startIndex: number, source: PlaySource) => Promise<void>;
const storePlay: Play = (ids, startIndex, source) => playerStore.getState().playPlaylist(ids, startIndex, source);

export function albumPlayback(page: AlbumPageDetailDto | undefined, play: Play = storePlay, random: () => number = Math.random): AlbumPlayback {
  const ids = page ? playableAlbumIds(page) : [];
  const source: PlaySource = { kind: "album", id: page?.album.albumId ?? null, label: page?.album.album ?? "" };
  return {
    ids,
    play: async (trackId) => {
      const index = trackId === undefined ? 0 : ids.indexOf(trackId);
      if (ids.length === 0 || index < 0) return;
      await play(ids, index, source);
    },
    shuffle: async () => {
      if (ids.length === 0) return;
      await play(shuffled(ids, random), 0, source);
    },
  };
}

export function useAlbumPlayback(page: AlbumPageDetailDto | undefined): AlbumPlayback {
  return useMemo(() => albumPlayback(page), [page]);
}
