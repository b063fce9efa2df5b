// The volume a wheel turn gives: lines count as 33 px, 100 px are 0.05 of volume, one event
// moves at most 0.1, and the result is rounded to two decimals. Null: nothing to send.

export const wheelLinePixels = 33;
export const wheelMaxChange = 0.1;

/** `deltaMode` as wheel events give it: 0 pixels, 1 lines (pages are taken as lines too). */
export function wheelVolume(volume: number, deltaY: number, deltaMode: number): number | null {
  if (deltaY === 0) return null;
  const pixels = deltaMode === 0 ? deltaY : deltaY * wheelLinePixels;
  const change = Math.min(wheelMaxChange, Math.max(-wheelMaxChange, -(pixels / 100) * 0.05));
  const next = Math.round(Math.min(1, Math.max(0, volume + change)) * 100) / 100;
  return next === volume ? null : next;
}

export type VolumeIcon = "muted" | "low" | "high";

export const volumeIcon = (volume: number): VolumeIcon => (volume <= 0 ? "muted" : volume < 0.5 ? "low" : "high");
