import type { PlaybackStatus } from "../ipc/generated/wire-types";
import { extrapolatedPosition, type PositionSample } from "../ipc/playback-position";
// What the position shows when the player is not running on: a track stopped within 500 ms of
// its end shows as finished; otherwise the held position, never past the duration. And when an
// engine report is worth reading again.

export const finishedWithinMs = 500;
export const positionResyncMs = 5000;

/**
 * An engine report that moved the shown position by more than this, or whose position waits
 * longer than this for the output, is read again `positionCheckAfterMs` after it should run.
 */
export const positionSettledMs = 20;
export const positionCheckAfterMs = 30;

/**
 * Whether a report (`next`, replacing `previous`) is read again once it should run, and after how
 * many ms: after a seek, a start or a resume the position waits for the output, and a decode side
 * slow to refill (a loaded machine) holds it longer than the output's delay alone.
 */
export function positionCheckDelay(previous: PositionSample, next: PositionSample, now: number): number | null {
  const waitMs = next.lastUpdatedTime - now;
  const moved = Math.abs(positionAt(next, now) - positionAt(previous, now));
  if (waitMs <= positionSettledMs && moved <= positionSettledMs) return null;
  return Math.max(0, waitMs) + positionCheckAfterMs;
}

export function stillPosition(status: PlaybackStatus, positionMs: number, durationMs: number): number {
  if (status === "stopped" && positionMs > 0 && durationMs - positionMs < finishedWithinMs) return durationMs;
  return Math.min(positionMs, durationMs);
}

/** The position of a sample at `now`: run on while playing, held otherwise. */
export function positionAt(sample: PositionSample, now: number): number {
  return sample.status === "playing" ? extrapolatedPosition(sample, now) : stillPosition(sample.status, sample.positionMs, sample.durationMs);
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
