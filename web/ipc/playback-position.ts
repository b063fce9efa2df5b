import type { PlaybackStatus } from "./generated/wire-types";
// The displayed position between engine snapshots: it runs on from the last one while playing,
// never past a known duration.

export interface PositionSample {
  status: PlaybackStatus;
  positionMs: number;
  durationMs: number;
  /** The monotonic time (`performance.now()`) at which `positionMs` was true. */
  lastUpdatedTime: number;
}

export function extrapolatedPosition(state: PositionSample, now: number): number {
  if (state.status !== "playing") return state.positionMs;
  const position = state.positionMs + Math.max(0, now - state.lastUpdatedTime);
  return state.durationMs > 0 ? Math.min(position, state.durationMs) : position;
}
