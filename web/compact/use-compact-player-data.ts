// What every compact player shows: the playing track's row (nothing while a new one loads, so
// the previous song never stands in for it) and the two compact display switches.
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { useSettings } from "../ipc/settings-query";
import { useTrackRow } from "../library/track-queries";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface CompactPlayerData {
  track: TrackRowDto | null;
  showLyric: boolean;
  showVisualizer: boolean;
}

export function useCompactPlayerData(): CompactPlayerData {
  const currentTrackId = useStore(playerStore, (state) => state.currentTrackId);
  const { row } = useTrackRow(currentTrackId, { keepPrevious: false });
  const general = useSettings().data?.general;
  return {
    track: row,
    showLyric: general?.compactShowLyric ?? true,
    showVisualizer: general?.compactShowVisualizer ?? false,
  };
}
