// Numbers in the current language (1,234 in English, 1.234 in Portuguese).
import type { Language } from "./languages";
import { currentLanguage } from "./translator";

// Each format built once per language and options: counts are formatted in every row of a list,
// and a dragged gain is formatted at every move.
const formats = new Map<string, Intl.NumberFormat>();

export function formatNumber(
  value: number,
  options?: Intl.NumberFormatOptions,
  language: Language = currentLanguage(),
): string {
  const key = options === undefined ? language : `${language} ${JSON.stringify(options)}`;
  let format = formats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(language, options);
    formats.set(key, format);
  }
  return format.format(value);
}
