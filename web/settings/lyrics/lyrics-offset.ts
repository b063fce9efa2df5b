// The global lyrics timing: the slider's range and position, and the text of the stored value.
import { formatNumber } from "../../i18n/formatters";
import type { Language } from "../../i18n/languages";

export const lyricsOffsetMinMs = -2000;
export const lyricsOffsetMaxMs = 2000;
export const lyricsOffsetStepMs = 50;

/** Where the slider stands for a stored value: clamped to its range. */
export function offsetSliderValue(storedMs: number): number {
  return Math.min(lyricsOffsetMaxMs, Math.max(lyricsOffsetMinMs, storedMs));
}

/** The stored value itself in seconds, signed (none for zero), two decimals, the unit narrow. */
export function offsetText(ms: number, language?: Language): string {
  return formatNumber(
    ms / 1000,
    { style: "unit", unit: "second", unitDisplay: "narrow", signDisplay: "exceptZero", minimumFractionDigits: 2, maximumFractionDigits: 2 },
    language,
  );
}
