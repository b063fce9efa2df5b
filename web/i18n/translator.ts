// The page's one translator, configured when the shared module loads, before the first render:
// both languages compiled in, English as the fallback, no base-language search (never `pt`),
// inserted values left unescaped (texts are always inserted as plain text, never as markup).
import i18next from "i18next";
import { initReactI18next } from "react-i18next";

import { catalogue } from "./catalogue";
import { fallbackLanguage, isSupportedLanguage, startLanguage, supportedLanguages, type Language } from "./languages";

export const translator = i18next.createInstance();

void translator.use(initReactI18next).init({
  resources: {
    en: { translation: catalogue.en },
    "pt-BR": { translation: catalogue["pt-BR"] },
  },
  lng: startLanguage(),
  fallbackLng: fallbackLanguage,
  supportedLngs: [...supportedLanguages],
  nonExplicitSupportedLngs: false,
  load: "currentOnly",
  ns: ["translation"],
  defaultNS: "translation",
  keySeparator: ".",
  pluralSeparator: "_",
  interpolation: { escapeValue: false, prefix: "{{", suffix: "}}", formatSeparator: "," },
  returnNull: false,
  returnEmptyString: false,
  initAsync: false,
});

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
