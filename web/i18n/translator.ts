// The page's one translator, configured when the shared module loads, before the first render:
// both languages compiled in and held only here, English as the fallback, no base-language search
// (never `pt`), inserted values left unescaped (texts are always inserted as plain text, never as
// markup). Keys resolve by i18next's own rules: for a numeric `count`, the `_zero` form (count 0),
// then the form of the count's CLDR plural category (`Intl.PluralRules`), then the key itself,
// first in the language asked for and then in English; `{{name, number}}` is formatted for the
// language; a key found nowhere gives its path.
import i18next, { type i18n, type InitOptions, type Module, type Resource } from "i18next";
import { initReactI18next } from "react-i18next";

import { catalogue } from "./catalogue";
import { fallbackLanguage, isSupportedLanguage, startLanguage, supportedLanguages, type Language } from "./languages";

export type Values = Readonly<Record<string, unknown>>;

/** The plural forms the catalogue writes, in every language. */
const catalogueForms: ReadonlySet<string> = new Set(["_one", "_other"]);

const options = (language: Language): InitOptions => ({
  lng: language,
  fallbackLng: fallbackLanguage,
  supportedLngs: [...supportedLanguages],
  nonExplicitSupportedLngs: false,
  load: "currentOnly",
  ns: ["translation"],
  defaultNS: "translation",
  keySeparator: ".",
  nsSeparator: false,
  pluralSeparator: "_",
  interpolation: {
    escapeValue: false,
    prefix: "{{",
    suffix: "}}",
    formatSeparator: ",",
  },
  // A name passed with no value becomes empty; a name not passed at all stays as written.
  missingInterpolationHandler: (_text, match, given) => (Object.hasOwn((given as { replace?: object })?.replace ?? {}, match[1]!.trim()) ? "" : match[0]),
  returnNull: false,
  returnEmptyString: false,
  // A key that names a group of texts is no text: it shows its path, as a missing key does.
  returnedObjectHandler: (key) => key,
  initAsync: false,
});

/** A translator over `resources`, in `language`, configured as the page's. */
export function createTranslator(resources: Resource, language: Language, plugins: readonly Module[] = []): i18n {
  const instance = i18next.createInstance();
  for (const plugin of plugins) instance.use(plugin);
  void instance.init({ ...options(language), resources });
  // A category the catalogue has no forms for (CLDR gives pt-BR `many` for exact millions) takes
  // the same language's `other` form rather than the English text.
  const plurals = instance.services.pluralResolver as { getSuffix: (code: string, count: number, options?: object) => string };
  const suffixOf = plurals.getSuffix.bind(plurals);
  plurals.getSuffix = (code, count, given) => {
    const suffix = suffixOf(code, count, given);
    return catalogueForms.has(suffix) ? suffix : "_other";
  };
  return instance;
}

/** The text of `key` in `language` with `values`, through `instance`. */
export function translateWith(instance: i18n, key: string, values: Values | undefined, language: Language): string {
  const count = values?.count;
  return instance.t(key, { lng: language, replace: values ?? {}, ...(typeof count === "number" ? { count } : {}) });
}

export const translator = createTranslator(
  { en: { translation: catalogue.en }, "pt-BR": { translation: catalogue["pt-BR"] } },
  startLanguage(),
  [initReactI18next],
);

/** The translator's current language, English when it has none. */
export function currentLanguage(): Language {
  const language = translator.language;
  return isSupportedLanguage(language) ? language : fallbackLanguage;
}

/** Marks the document with the current language (the root's `lang` always names it). */
export function markDocumentLanguage(language: Language): void {
  if (typeof document !== "undefined") document.documentElement.lang = language;
}

markDocumentLanguage(currentLanguage());
