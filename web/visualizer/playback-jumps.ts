// A seek or a track change as the player store shows it: what the visualizers' frames sent ahead
// no longer match. A position report counts as a seek when it is further from where the last one
// ran on to than the clock's own jitter.
import { playerStore, type PlayerFields } from "../ipc/player-store";
import { extrapolatedPosition } from "../ipc/playback-position";

export type JumpFields = Pick<PlayerFields, "status" | "currentTrackId" | "positionMs" | "durationMs" | "lastUpdatedTime">;

/** Further than this from the expected position, a report is a seek. */
export const seekToleranceMs = 250;

export function isPlaybackJump(previous: JumpFields, next: JumpFields): boolean {
  if (next.currentTrackId !== previous.currentTrackId) return true;
  if (next.positionMs === previous.positionMs && next.lastUpdatedTime === previous.lastUpdatedTime) return false;
  return Math.abs(next.positionMs - extrapolatedPosition(previous, next.lastUpdatedTime)) > seekToleranceMs;
}

/** Calls `listener` on every seek or track change of the page's player; answers the removal. */
export function onPlaybackJump(listener: () => void): () => void {
  return playerStore.subscribe((next, previous) => {
    if (isPlaybackJump(previous, next)) listener();
  });
}
