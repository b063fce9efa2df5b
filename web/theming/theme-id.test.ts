import { describe, expect, it } from "vitest";

import { themeIdFromName } from "./theme-id";

describe("themeIdFromName", () => {
  it.each<[string, string, string[], string]>([
    ["accents folded", "Café Noir", [], "cafe-noir"],
    ["a second one with the same name", "Café Noir", ["cafe-noir"], "cafe-noir-2"],
    ["the first free number", "Café Noir", ["cafe-noir", "cafe-noir-2", "cafe-noir-4"], "cafe-noir-3"],
    ["symbols only", "★ ☆ !!", [], "theme"],
    ["symbols only, taken", "***", ["theme"], "theme-2"],
    ["runs of other characters are one hyphen, none at the ends", "  --Noite  de São_João!! ", [], "noite-de-sao-joao"],
    ["letters outside the mark range are not folded", "Łódź", [], "odz"],
    ["80 characters cut to 60", "a".repeat(80), [], "a".repeat(60)],
    ["a cut that ends on a hyphen loses it", `${"a".repeat(59)} bcd`, [], "a".repeat(59)],
  ])("%s", (_, name, taken, id) => {
    expect(themeIdFromName(name, taken)).toBe(id);
  });
});
