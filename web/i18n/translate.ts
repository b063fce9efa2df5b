// Lookups: `translate` for code outside components (in the language current at the call), and
// `useTranslator` for components, bound to a key prefix and re-rendered on a language change.
import { useCallback, useSyncExternalStore } from "react";

import { fallbackLanguage, type Language } from "./languages";
import { currentLanguage, markDocumentLanguage, translateWith, translator, type Values } from "./translator";

export type { Values } from "./translator";

// The texts looked up without values, by language and key. Both catalogues are compiled in and
// never change, so such a lookup always gives the same text: a screen of labels resolves each
// one once (the translator's resolving is the largest part of drawing a settings tab).
const plainTexts = new Map<Language, Map<string, string>>();

/** The text of a full key in the current language (or `language`), with its values. */
export function translate(key: string, values?: Values, language: Language = currentLanguage()): string {
  if (values !== undefined) return translateWith(translator, key, values, language);
  let texts = plainTexts.get(language);
  if (!texts) {
    texts = new Map();
    plainTexts.set(language, texts);
  }
  let text = texts.get(key);
  if (text === undefined) {
    text = translateWith(translator, key, undefined, language);
    texts.set(key, text);
  }
  return text;
}

/** Whether the catalogue holds a text under exactly this key in the language or in English. */
export function hasText(key: string, language: Language = currentLanguage()): boolean {
  const holds = (lng: Language) => typeof translator.getResource(lng, "translation", key) === "string";
  return holds(language) || holds(fallbackLanguage);
}

/** Calls `changed` after each language switch of the page's translator. */
function subscribeToLanguage(changed: () => void): () => void {
  translator.on("languageChanged", changed);
  return () => translator.off("languageChanged", changed);
}

export type Translate = (key: string, values?: Values) => string;

/** A lookup bound to `prefix` ("components.shortcuts_settings" + "conflict"); full keys without one. */
export function useTranslator(prefix?: string): Translate {
  // Subscribes the component to language switches: each one hands out a new function. Only the
  // language is watched, so a mount costs one listener (a list of cards mounts many of them).
  const language = useSyncExternalStore(subscribeToLanguage, currentLanguage, currentLanguage);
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
