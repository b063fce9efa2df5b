// How gains and bands read: a gain with its sign (none for zero) and at most one decimal, a band
// as hertz below 1000 and kilohertz from there, numbers in the language's own way.
import { formatNumber } from "../../i18n/formatters";
import type { Language } from "../../i18n/languages";
import { currentLanguage } from "../../i18n/translator";

/** The number of a gain ("+1.5", "0", "-3"); the catalogue adds the unit. */
export function gainNumber(db: number, language: Language = currentLanguage()): string {
  // Rounded first, so -0.04 reads 0 rather than "-0".
  const rounded = Math.round(db * 10) / 10 || 0;
  return formatNumber(rounded, { signDisplay: "exceptZero", maximumFractionDigits: 1 }, language);
}

export function bandLabel(hz: number, language: Language = currentLanguage()): string {
  return hz >= 1000 ? `${formatNumber(hz / 1000, { maximumFractionDigits: 1 }, language)} kHz` : `${formatNumber(hz, undefined, language)} Hz`;
}
