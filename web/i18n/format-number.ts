// Numbers in the current language (1,234 in English, 1.234 in Portuguese).
import type { Language } from "./languages";
import { currentLanguage } from "./translator";

// The plain format of each language, built once: counts are formatted in every row of a list.
const plainFormats = new Map<Language, Intl.NumberFormat>();

export function formatNumber(
  value: number,
  options?: Intl.NumberFormatOptions,
  language: Language = currentLanguage(),
): string {
  if (options !== undefined) return new Intl.NumberFormat(language, options).format(value);
  let format = plainFormats.get(language);
  if (!format) {
    format = new Intl.NumberFormat(language);
    plainFormats.set(language, format);
  }
  return format.format(value);
}
