// What a theming test starts with on the fake core, set before the page's first request, and the
// page-side reads of what the theme and the user stylesheets put into the document.
import type { Page } from "@playwright/test";

import type { UserCssFile } from "../../../ipc/generated/wire-types";
import type { FakeCore } from "../../fake-core/fake-core";

export interface ThemingScene {
  safeMode?: boolean;
  global?: UserCssFile | null;
  perTheme?: Record<string, UserCssFile>;
  /** Changes to built-in themes of the catalogue, by id. */
  themeChanges?: Record<string, Record<string, unknown>>;
  /** The user's own themes: copies of a built-in theme with changes (any fields, unknown ones too). */
  userThemes?: { from: string; change: Record<string, unknown> }[];
  /** Hide the constructible stylesheet, as a web view without it. */
  noConstructedSheets?: boolean;
}

export async function themingScene(page: Page, scene: ThemingScene): Promise<void> {
  await page.addInitScript((s: ThemingScene) => {
    const themes = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.themes;
    themes.safeMode = s.safeMode ?? false;
    themes.global = s.global ?? null;
    themes.perTheme = s.perTheme ?? {};
    for (const [id, change] of Object.entries(s.themeChanges ?? {})) {
      const index = themes.catalog.themes.findIndex((theme) => theme.id === id);
      themes.catalog.themes[index] = { ...themes.catalog.themes[index]!, ...change };
    }
    for (const { from, change } of s.userThemes ?? []) {
      const base = themes.catalog.themes.find((theme) => theme.id === from)!;
      themes.catalog.themes.push({ ...structuredClone(base), ...change } as typeof base);
    }
    if (s.noConstructedSheets) delete (window as { CSSStyleSheet?: unknown }).CSSStyleSheet;
  }, scene);
}

/** Makes `id` the active theme in the core and announces the change, as another window would. */
export async function activateTheme(page: Page, id: string): Promise<void> {
  await page.evaluate((themeId) => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
    const settings = core.state.settings!;
    core.state.settings = { ...settings, appearance: { ...settings.appearance, activeThemeId: themeId } };
    core.emit("settings:changed", { group: "appearance" });
  }, id);
}

/** The texts of the document's adopted sheets, in order. */
export const adoptedTexts = (page: Page) =>
  page.evaluate(() => document.adoptedStyleSheets.map((sheet) => [...sheet.cssRules].map((rule) => rule.cssText).join("\n")));

/** One property of the adopted theme sheet's `:root` rule. */
export const sheetProperty = (page: Page, name: string) =>
  page.evaluate((property) => {
    const rule = document.adoptedStyleSheets.flatMap((sheet) => [...sheet.cssRules]).find((r) => r instanceof CSSStyleRule && r.selectorText === ":root") as CSSStyleRule | undefined;
    return rule?.style.getPropertyValue(property) ?? null;
  }, name);

/** The custom properties (and colour scheme) on the root element's inline style. */
export const inlineThemeProperties = (page: Page) =>
  page.evaluate(() => {
    const style = document.documentElement.style;
    return Array.from({ length: style.length }, (_, i) => style.item(i)).filter((name) => name.startsWith("--") || name === "color-scheme");
  });

export const rootComputed = (page: Page, name: string) =>
  page.evaluate((property) => getComputedStyle(document.documentElement).getPropertyValue(property).trim(), name);
