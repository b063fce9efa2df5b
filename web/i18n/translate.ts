// Lookups: `translate` for code outside components (in the language current at the call), and
// `useTranslator` for components, bound to a key prefix and re-rendered on a language change.
import { useCallback } from "react";
import { useTranslation } from "react-i18next";

import { catalogue, lookupText } from "./catalogue";
import { fallbackLanguage, isSupportedLanguage, type Language } from "./languages";
import { resolveText, type TextSource, type Values } from "./resolve";
import { currentLanguage, markDocumentLanguage, translator } from "./translator";

export const catalogueSource: TextSource = (language, key) => lookupText(catalogue[language], key);

/** The text of a full key in the current language (or `language`), with its values. */
export function translate(key: string, values?: Values, language: Language = currentLanguage()): string {
  return resolveText(catalogueSource, language, key, values);
}

/** Whether the catalogue holds a text under exactly this key in the language or in English. */
export function hasText(key: string, language: Language = currentLanguage()): boolean {
  return catalogueSource(language, key) !== undefined || catalogueSource("en", key) !== undefined;
}

export type Translate = (key: string, values?: Values) => string;

/** A lookup bound to `prefix` ("components.shortcuts_settings" + "conflict"); full keys without one. */
export function useTranslator(prefix?: string): Translate {
  // Subscribes the component to language switches: each one hands out a new function.
  const { i18n } = useTranslation();
  const language = isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
  return useCallback(
    (key: string, values?: Values) => translate(prefix ? `${prefix}.${key}` : key, values, language),
    [prefix, language],
  );
}

/** Switches to `language` when it differs, then marks the document root with it. */
export async function applyLanguage(language: Language): Promise<void> {
  if (translator.language !== language) await translator.changeLanguage(language);
  markDocumentLanguage(language);
}
