// Paints the effective theme, with the settings' font choices, into the page whenever either
// changes; before the first paint where it can. While there is no effective theme the page keeps
// what the start-up script put on the root.
import { useLayoutEffect, useMemo } from "react";

import { useSettingsGroupValue } from "../ipc/settings-query";
import type { Theme } from "../ipc/generated/wire-types";
import { applyThemeProperties } from "./page-sheets";
import { themeToCssProperties, withFontChoices, type FontChoices } from "./theme-css";
import { useEffectiveTheme } from "./theme-queries";

const densities = new Set(["compact", "comfortable", "spacious"]);
const fixedNames = ["--radius", "color-scheme", "--font-size-base"];

/** Applies a theme to the document: its properties, the hand-over from the start-up script, its density. */
export function applyTheme(doc: Document, theme: Theme): void {
  const names = [...Object.keys(theme.colors ?? {}).map((token) => `--${token}`), ...fixedNames];
  const density = densities.has(theme.density) ? theme.density : null;
  applyThemeProperties(doc, themeToCssProperties(theme), names, density);
}

function useFontChoices(): FontChoices {
  const appearance = useSettingsGroupValue("appearance");
  const ui = appearance?.fontUi ?? "theme";
  const display = appearance?.fontDisplay ?? "theme";
  const mono = appearance?.fontMono ?? "theme";
  return useMemo(() => ({ ui, display, mono }), [ui, display, mono]);
}

export function ThemeApplier() {
  const theme = useEffectiveTheme();
  const fonts = useFontChoices();
  useLayoutEffect(() => {
    if (theme) applyTheme(document, withFontChoices(theme, fonts));
  }, [theme, fonts]);
  return null;
}
