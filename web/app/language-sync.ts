// Follows `general.language`: a supported value switches the texts and the root's `lang`;
// anything else changes nothing. While a save of the general group is in flight the cache shows
// its value already (the language select shows the pending choice), but the page switches only
// once the core has answered: a refused save leaves the language as it was.
import { useIsMutating } from "@tanstack/react-query";
import { useEffect } from "react";

import { isSupportedLanguage } from "../i18n/languages";
import { applyLanguage } from "../i18n/translate";
import type { GroupUpdate } from "../ipc/settings-api";

export function useLanguageSync(language: unknown): void {
  const savingGeneral = useIsMutating({ predicate: (mutation) => (mutation.state.variables as GroupUpdate | undefined)?.group === "general" }) > 0;
  const settled = savingGeneral ? undefined : language;
  useEffect(() => {
    if (isSupportedLanguage(settled)) void applyLanguage(settled);
  }, [settled]);
}
