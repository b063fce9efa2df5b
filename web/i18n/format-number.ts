// Numbers in the current language (1,234 in English, 1.234 in Portuguese).
import type { Language } from "./languages";
import { currentLanguage } from "./translator";

export function formatNumber(
  value: number,
  options?: Intl.NumberFormatOptions,
  language: Language = currentLanguage(),
): string {
  return new Intl.NumberFormat(language, options).format(value);
}
