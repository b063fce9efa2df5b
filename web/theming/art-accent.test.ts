import { describe, expect, it } from "vitest";

import type { Theme } from "../ipc/generated/wire-types";
import { artworkAccent, defaultAccentStyle } from "./art-accent";
import { contrastRatio, mixRgb, parseHexColor, toHex6 } from "./color";

function theme(appearance: "dark" | "light", colors: Record<string, string>, accent: "off" | "subtle" | "strong" = "strong"): Theme {
  return { appearance, artwork_accent: accent, colors } as unknown as Theme;
}

const dark = theme("dark", { background: "#101010", card: "#121212", foreground: "#e8e8e8", primary: "#3355ff" });
const worst = (color: string, t: Theme) => Math.min(contrastRatio(color, t.colors.background)!, contrastRatio(color, t.colors.card)!);

describe("the cover accent", () => {
  it("moves a dark accent towards the text colour just far enough for 4.5, on the 4096-step grid", () => {
    const style = artworkAccent(dark, { light: "#ffffff", dark: "#202020" });
    const accent = style["--art-accent"];
    expect(accent).toMatch(/^#[0-9a-f]{6}$/);
    expect(worst(accent, dark)).toBeGreaterThanOrEqual(4.5);
    // The smallest grid point of twelve halvings that reads, found here by walking the grid.
    const from = parseHexColor("#202020")!;
    const to = parseHexColor(dark.colors.foreground)!;
    const first = Array.from({ length: 4097 }, (_, k) => k / 4096).find((t) => worst(toHex6(mixRgb(from, to, t)), dark) >= 4.5)!;
    expect(accent).toBe(toHex6(mixRgb(from, to, first)));
    expect(style["--art-accent-wash"]).toBe(accent);
    expect(style["--art-accent-foreground"]).toBe("#000000");
  });

  it.each<[string, Theme | null, Parameters<typeof artworkAccent>[1]]>([
    ["no theme", null, { light: "#ffffff", dark: "#202020" }],
    ["no answer (a grey cover)", dark, null],
    ["a theme without accents", theme("dark", dark.colors as Record<string, string>, "off"), { light: "#ffffff", dark: "#ff8800" }],
    ["a three-digit answer", dark, { light: "#abc", dark: "#abc" }],
    ["an eight-digit answer", dark, { light: "#ff8800ff", dark: "#ff8800ff" }],
    ["a text colour that itself fails 4.5", theme("dark", { background: "#101010", card: "#101010", foreground: "#404040", primary: "#3355ff" }), { light: "#ffffff", dark: "#202020" }],
    ["a text colour that does not parse", theme("dark", { background: "#101010", card: "#101010", foreground: "white", primary: "#3355ff" }), { light: "#ffffff", dark: "#ff8800" }],
  ])("falls back to the primary colours with %s", (_, t, answer) => {
    expect(artworkAccent(t, answer)).toEqual(defaultAccentStyle);
  });

  it("takes the light colour for a light theme and mixes it half-way with the primary when subtle", () => {
    const light = theme("light", { background: "#ffffff", card: "#ffffff", foreground: "#111111", primary: "#0000ff" }, "subtle");
    const style = artworkAccent(light, { light: "#ff0000", dark: "#00ff00" });
    expect(style).toEqual({ "--art-accent": "#800080", "--art-accent-foreground": "#ffffff", "--art-accent-wash": "#800080" });
  });

  it("uses a readable strong accent as it comes", () => {
    expect(artworkAccent(dark, { light: "#000000", dark: "#f0c040" })["--art-accent"]).toBe("#f0c040");
  });
});
