import type { PlaybackStatus } from "../ipc/generated/wire-types";
// What the position shows when the player is not running on: a track stopped within 500 ms of
// its end shows as finished; otherwise the held position, never past the duration.

export const finishedWithinMs = 500;
export const positionResyncMs = 5000;

export function stillPosition(status: PlaybackStatus, positionMs: number, durationMs: number): number {
  if (status === "stopped" && positionMs > 0 && durationMs - positionMs < finishedWithinMs) return durationMs;
  return Math.min(positionMs, durationMs);
}

export function progressPercent(positionMs: number, durationMs: number): number {
  return durationMs > 0 ? Math.min(100, (positionMs / durationMs) * 100) : 0;
}

/**
 * The position at which a time shown in whole seconds (rounded down) next changes: the next
 * whole second, or Infinity once the position is held at the duration.
 */
export function nextSecondMs(shownMs: number, durationMs: number): number {
  if (shownMs >= durationMs) return Number.POSITIVE_INFINITY;
  return Math.max(1, Math.floor(shownMs / 1000) + 1) * 1000;
}

/** The position at which the progress reaches `percent`: Infinity without a duration or for an unreachable percent. */
export function positionAtPercent(percent: number, durationMs: number): number {
  return durationMs > 0 && Number.isFinite(percent) ? (percent / 100) * durationMs : Number.POSITIVE_INFINITY;
}
