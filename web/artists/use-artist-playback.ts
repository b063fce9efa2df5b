// Playing an artist page: Play from the start or from a song (a top song outside the playable
// list plays alone), Shuffle, and Radio from five random songs, all with the artist as the
// source. A second press of Radio while one is starting does nothing; a refused radio is
// presented here, a refused `play_queue` by the player store.
import { useMemo, useState } from "react";

import { playerApi } from "../ipc/player-api";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { shuffled } from "../library/shuffle";
import type { PlaySource } from "../ipc/generated/wire-types";

export const radioSeedCount = 5;

export interface ArtistPlayback {
  play: (trackId?: number) => Promise<void>;
  shuffle: () => Promise<void>;
  radio: () => Promise<void>;
}

export interface ArtistPlaybackDeps {
  play: (ids: readonly number[], startIndex: number, source: PlaySource) => Promise<void>;
  startRadio: (seeds: readonly number[], label: string) => Promise<unknown>;
  random: () => number;
}

const pageDeps: ArtistPlaybackDeps = {
  play: (ids, startIndex, source) => playerStore.getState().playPlaylist(ids, startIndex, source),
  startRadio: (seeds, label) => playerApi.startRadio(seeds, label),
  random: Math.random,
};

/** `starting` holds whether a radio start is running, across calls. */
export function artistPlayback(artistId: number, name: string, trackIds: readonly number[], starting: { current: boolean }, deps: ArtistPlaybackDeps = pageDeps): ArtistPlayback {
  const source: PlaySource = { kind: "artist", id: artistId, label: name };
  return {
    play: async (trackId) => {
      if (trackIds.length === 0) return;
      if (trackId === undefined) return deps.play(trackIds, 0, source);
      const index = trackIds.indexOf(trackId);
      return index < 0 ? deps.play([trackId], 0, source) : deps.play(trackIds, index, source);
    },
    shuffle: async () => {
      if (trackIds.length > 0) await deps.play(shuffled(trackIds, deps.random), 0, source);
    },
    radio: async () => {
      if (starting.current || trackIds.length === 0) return;
      starting.current = true;
      try {
        await deps.startRadio(shuffled(trackIds, deps.random).slice(0, radioSeedCount), name);
      } catch (error) {
        presentError(error, { key: "screens.artist_detail.failed_play" });
      } finally {
        starting.current = false;
      }
    },
  };
}

export function useArtistPlayback(artistId: number, name: string, trackIds: readonly number[]): ArtistPlayback {
  // Held across renders and read only when a press runs.
  const [starting] = useState(() => ({ current: false }));
  return useMemo(() => artistPlayback(artistId, name, trackIds, starting), [artistId, name, trackIds, starting]);
}
