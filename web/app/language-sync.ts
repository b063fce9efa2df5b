// Follows `general.language`: a supported value switches the texts and the root's `lang`;
// anything else changes nothing.
import { useEffect } from "react";

import { isSupportedLanguage } from "../i18n/languages";
import { applyLanguage } from "../i18n/translate";

export function useLanguageSync(language: unknown): void {
  useEffect(() => {
    if (isSupportedLanguage(language)) void applyLanguage(language);
  }, [language]);
}
