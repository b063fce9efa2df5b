import { describe, expect, it } from "vitest";

import type { Theme } from "../ipc/generated/wire-types";
import { isValidFontName, themeToCssProperties, withFontChoices, writeCssProperties } from "./theme-css";

function theme(change: Partial<Omit<Theme, "typography">> & { typography?: Partial<Theme["typography"]> } = {}): Theme {
  const base = {
    schema_version: 2,
    id: "t",
    name: "T",
    appearance: "dark",
    radius: "0.5rem",
    density: "comfortable",
    shadows: true,
    artwork_accent: "subtle",
    typography: { base_size: 16 },
    colors: { background: "#101010", foreground: "#eeeeee", primary: "#3355ff" },
    layout: { leftSidebar: [], rightSidebar: [] },
  };
  return { ...base, ...change, typography: { ...base.typography, ...change.typography } } as unknown as Theme;
}

const names = (t: Theme) => themeToCssProperties(t).map(([name]) => name);
const valueOf = (t: Theme, name: string) => themeToCssProperties(t).find(([n]) => n === name)?.[1];

describe("themeToCssProperties", () => {
  it("lists the colours in the theme's order, then radius, scheme, base size, fonts and flattened shadows", () => {
    const t = theme({ shadows: false, typography: { sans: "Inter", display: "Outfit", mono: "JetBrains Mono", base_size: 18 } });
    expect(themeToCssProperties(t)).toEqual([
      ["--background", "#101010"],
      ["--foreground", "#eeeeee"],
      ["--primary", "#3355ff"],
      ["--radius", "0.5rem"],
      ["color-scheme", "dark"],
      ["--font-size-base", "18px"],
      ["--font-family-sans", '"Inter", ui-sans-serif, system-ui, sans-serif'],
      ["--font-family-display", '"Outfit", ui-sans-serif, system-ui, sans-serif'],
      ["--font-family-mono", '"JetBrains Mono", ui-monospace, monospace'],
      ["--elevation-sm", "none"],
      ["--elevation-md", "none"],
      ["--elevation-lg", "none"],
    ]);
  });

  it("leaves the families the system lacks out of the fallbacks, never the theme's own", () => {
    const t = theme({ typography: { sans: "Inter", display: "Roboto", mono: "Menlo" } });
    const fonts = themeToCssProperties(t, new Set(["ui-sans-serif", "system-ui", "Roboto", "ui-monospace", "Menlo"])).filter(([name]) => name.startsWith("--font-family"));
    expect(fonts).toEqual([
      ["--font-family-sans", '"Inter", sans-serif'],
      ["--font-family-display", '"Roboto", sans-serif'],
      ["--font-family-mono", '"Menlo", monospace'],
    ]);
  });

  it("sets no elevations for a theme with shadows and 16px without a base size", () => {
    const t = theme({ typography: { base_size: undefined } });
    expect(names(t).filter((name) => name.startsWith("--elevation"))).toEqual([]);
    expect(valueOf(t, "--font-size-base")).toBe("16px");
  });

  it.each<[string, string, boolean]>([
    ["a plain name", "Inter", true],
    ["spaces inside, accents and digits", "Fira Sans Condensed 2 Ünï", true],
    ["underscore and hyphen at the ends", "_Mono-", true],
    ["64 characters", "a".repeat(64), true],
    ["65 characters", "a".repeat(65), false],
    ["a leading space", " Inter", false],
    ["a trailing space", "Inter ", false],
    ["a semicolon", "Inter; color: red", false],
    ["a double quote", 'Inter", serif', false],
    ["a single quote", "Inter'", false],
    ["a brace", "Inter}", false],
    ["empty", "", false],
  ])("the font name rule: %s", (_, name, valid) => {
    expect(isValidFontName(name)).toBe(valid);
    expect(names(theme({ typography: { sans: name } })).includes("--font-family-sans")).toBe(valid);
  });

  it.each<[string, unknown, string]>([
    ["a colour that is not hex", { colors: { background: "red; } body { display: none" } }, "--background"],
    ["a colour of five digits", { colors: { background: "#12345" } }, "--background"],
    ["a token that is no property name", { colors: { "x;y": "#000000" } }, "--x;y"],
    ["a radius without its unit", { radius: "0.5" }, "--radius"],
    ["a radius with more after it", { radius: "1rem; color: red" }, "--radius"],
    ["an unknown appearance", { appearance: "dim" }, "color-scheme"],
    ["a base size that is no number", { typography: { base_size: "16px;x" } }, "--font-size-base"],
  ])("leaves out a value that fails its check: %s", (_, change, left) => {
    const list = themeToCssProperties(theme(change as Partial<Theme>));
    expect(list.map(([name]) => name)).not.toContain(left);
    for (const [, value] of list) expect(value).not.toMatch(/[;{}]/);
  });

});

describe("writing the properties onto a style", () => {
  it("removes the optional properties the list lacks before setting it", () => {
    const style = new Map<string, string>([
      ["--elevation-md", "none"],
      ["--font-family-mono", "x"],
      ["--primary", "#000000"],
    ]);
    const fake = { setProperty: (n: string, v: string) => style.set(n, v), removeProperty: (n: string) => style.delete(n) } as unknown as CSSStyleDeclaration;
    writeCssProperties(fake, [["--primary", "#ffffff"], ["--font-family-mono", '"A", ui-monospace, monospace']]);
    expect(Object.fromEntries(style)).toEqual({ "--primary": "#ffffff", "--font-family-mono": '"A", ui-monospace, monospace' });
  });
});

describe("font choices over a theme", () => {
  const fonted = theme({ typography: { sans: "Lato", display: "Merriweather", mono: "Iosevka" } });

  it("keeps the theme unchanged when every choice is the theme's", () => {
    expect(withFontChoices(fonted, { ui: "theme", display: "theme", mono: "theme" })).toBe(fonted);
  });

  it.each<[string, Parameters<typeof withFontChoices>[1], Record<string, string | undefined>]>([
    ["named choices replace the theme's", { ui: "inter", display: "outfit", mono: "jetbrains_mono" }, { sans: "Inter", display: "Outfit", mono: "JetBrains Mono" }],
    ["system drops the font, theme keeps it", { ui: "system", display: "theme", mono: "inter" }, { sans: undefined, display: "Merriweather", mono: "Inter" }],
  ])("%s", (_, choices, expected) => {
    const typography = withFontChoices(fonted, choices).typography;
    expect({ sans: typography.sans ?? undefined, display: typography.display ?? undefined, mono: typography.mono ?? undefined }).toEqual(expected);
    expect(typography.base_size).toBe(16);
  });
});
