// How a key becomes a text: the candidate keys (the `_zero` form, the plural form, the key
// itself) in the current language and then in English, and the placeholders filled in.
import { formatNumber } from "./format-number";
import { fallbackLanguage, type Language } from "./languages";

export type Values = Readonly<Record<string, unknown>>;

/** Reads the text of a full key in one language, undefined when there is none. */
export type TextSource = (language: Language, key: string) => string | undefined;

/** The plural categories the catalogue writes forms for, in every language. */
const cataloguePluralCategories: ReadonlySet<string> = new Set(["one", "other"]);

function pluralCategory(language: Language, count: number): string {
  const category = new Intl.PluralRules(language).select(count);
  // A category the catalogue has no forms for (pt-BR `many` for exact millions) takes the same
  // language's `other` form rather than the English text.
  return cataloguePluralCategories.has(category) ? category : "other";
}

/** The keys tried in one language, first match winning. */
export function candidateKeys(language: Language, key: string, values?: Values): string[] {
  const count = values?.count;
  if (typeof count !== "number") return [key];
  const keys = count === 0 ? [`${key}_zero`] : [];
  keys.push(`${key}_${pluralCategory(language, count)}`, key);
  return keys;
}

const placeholder = /\{\{\s*([^{}\s,]+)\s*(?:,\s*([^{}\s]+)\s*)?\}\}/g;

/**
 * Fills in `{{name}}` and `{{name, number}}`, without escaping. A name passed with no value
 * (undefined or null) becomes empty; a name not passed at all stays as written.
 */
export function interpolate(text: string, language: Language, values?: Values): string {
  if (!values) return text;
  return text.replace(placeholder, (whole, name: string, format: string | undefined) => {
    if (!Object.hasOwn(values, name)) return whole;
    const value = values[name];
    if (value === undefined || value === null) return "";
    if (format === "number") return formatNumber(Number(value), undefined, language);
    return String(value);
  });
}

/** The text of `key` for `language` with `values`, or the key path when no candidate has one. */
export function resolveText(source: TextSource, language: Language, key: string, values?: Values): string {
  const languages = language === fallbackLanguage ? [language] : [language, fallbackLanguage];
  for (const candidateLanguage of languages) {
    for (const candidate of candidateKeys(candidateLanguage, key, values)) {
      const text = source(candidateLanguage, candidate);
      if (text !== undefined) return interpolate(text, candidateLanguage, values);
    }
  }
  return key;
}
