// A theme as the ordered custom properties of the root, the font-name rule, and the font choices
// of the settings laid over a theme's typography. Only values checked here are ever written: a
// theme is a file the user may have imported, so nothing in it may become a rule.
import { missingFonts } from "../ipc/bootstrap-seeds";
import type { Theme } from "../ipc/generated/wire-types";
import { isHexColor } from "./color";
import { withoutMissing } from "./held-font-stacks";

export type CssProperty = readonly [name: string, value: string];

export type FontChoice = "theme" | "system" | "inter" | "outfit" | "jetbrains_mono";

export interface FontChoices {
  ui: FontChoice;
  display: FontChoice;
  mono: FontChoice;
}

/** Removed from a style whenever the theme does not set them, so the stylesheet defaults return. */
export const optionalCssProperties = [
  "--font-family-sans",
  "--font-family-display",
  "--font-family-mono",
  "--elevation-sm",
  "--elevation-md",
  "--elevation-lg",
] as const;

const sansFallback = "ui-sans-serif, system-ui, sans-serif";
const monoFallback = "ui-monospace, monospace";

const fontSlots = [
  ["sans", "--font-family-sans", sansFallback],
  ["display", "--font-family-display", sansFallback],
  ["mono", "--font-family-mono", monoFallback],
] as const;

const fontName = /^[\p{L}\p{N}_-](?:[\p{L}\p{N}_ -]{0,62}[\p{L}\p{N}_-])?$/u;

/** 1 to 64 letters, digits, `_`, `-` and spaces, beginning and ending with a non-space. */
export function isValidFontName(name: string): boolean {
  return fontName.test(name);
}

const colorToken = /^[a-z][a-z0-9-]*$/;
const cssLength = /^(?:\d+(?:\.\d+)?|\.\d+)(?:rem|em|px)$/;

function baseSize(size: unknown): string | null {
  if (size === undefined || size === null) return "16px";
  return typeof size === "number" && Number.isFinite(size) && size > 0 ? `${size}px` : null;
}

/** The theme's custom properties in order: colours, radius, colour scheme, base size, fonts (their
 * fallbacks without the `missing` families), flattened elevations. A value that fails its check
 * is left out. */
export function themeToCssProperties(theme: Theme, missing: ReadonlySet<string> = missingFonts): CssProperty[] {
  const list: CssProperty[] = [];
  for (const [token, color] of Object.entries(theme.colors ?? {})) {
    if (colorToken.test(token) && isHexColor(color)) list.push([`--${token}`, color]);
  }
  if (typeof theme.radius === "string" && cssLength.test(theme.radius)) list.push(["--radius", theme.radius]);
  if (theme.appearance === "dark" || theme.appearance === "light") list.push(["color-scheme", theme.appearance]);
  const size = baseSize(theme.typography?.base_size);
  if (size) list.push(["--font-size-base", size]);
  for (const [slot, property, fallback] of fontSlots) {
    const name = theme.typography?.[slot];
    if (typeof name === "string" && name !== "" && isValidFontName(name)) list.push([property, `"${name}", ${withoutMissing(fallback, missing)}`]);
  }
  if (theme.shadows === false) {
    for (const property of ["--elevation-sm", "--elevation-md", "--elevation-lg"]) list.push([property, "none"]);
  }
  return list;
}

/** Removes every optional property the list does not hold, then sets the list. */
export function writeCssProperties(style: CSSStyleDeclaration, list: readonly CssProperty[]): void {
  const present = new Set(list.map(([name]) => name));
  for (const name of optionalCssProperties) if (!present.has(name)) style.removeProperty(name);
  for (const [name, value] of list) style.setProperty(name, value);
}

const namedFamilies: Partial<Record<FontChoice, string>> = { inter: "Inter", outfit: "Outfit", jetbrains_mono: "JetBrains Mono" };

function chosenFamily(choice: FontChoice, themeValue: string | null | undefined): string | undefined {
  if (choice === "theme") return themeValue ?? undefined;
  return namedFamilies[choice];
}

/** The theme with the settings' font choices laid over its typography (unchanged when all three
 * keep the theme's fonts). */
export function withFontChoices(theme: Theme, choices: FontChoices): Theme {
  if (choices.ui === "theme" && choices.display === "theme" && choices.mono === "theme") return theme;
  const { sans, display, mono, ...rest } = theme.typography;
  const typography = {
    ...rest,
    sans: chosenFamily(choices.ui, sans),
    display: chosenFamily(choices.display, display),
    mono: chosenFamily(choices.mono, mono),
  };
  return { ...theme, typography } as Theme;
}
