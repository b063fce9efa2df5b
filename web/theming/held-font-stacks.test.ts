import { readFileSync } from "node:fs";

import { describe, expect, it } from "vitest";

import { defaultFontStacks, heldStack, type MeasureText } from "./held-font-stacks";

// A system holding `held` families: text measures as the first held family of the font's list
// draws it, each family with a width of its own.
function systemHolding(held: string[], widths: Record<string, number> = { serif: 100, monospace: 120 }): MeasureText {
  return (font) => {
    const families = font.replace(/^16px /, "").split(",").map((name) => name.trim());
    const first = families.find((name) => held.includes(name) || name in widths) ?? "none";
    return widths[first] ?? 200 + held.indexOf(first);
  };
}

describe("heldStack", () => {
  const sans = 'ui-sans-serif, system-ui, "Segoe UI", Roboto, "Noto Sans", sans-serif';
  it.each([
    { held: [], expected: "sans-serif" },
    { held: ["Roboto"], expected: "Roboto, sans-serif" },
    { held: ['"Noto Sans"', '"Segoe UI"'], expected: '"Segoe UI", "Noto Sans", sans-serif' },
    { held: ["ui-sans-serif", "system-ui", '"Segoe UI"', "Roboto", '"Noto Sans"'], expected: sans },
  ])("keeps the held families $held in the stack's order, the generic family last", ({ held, expected }) => {
    expect(heldStack(sans, systemHolding(held))).toBe(expected);
  });

  it("leaves the stack whole when serif and monospace measure alike", () => {
    expect(heldStack(sans, systemHolding(["Roboto"], { serif: 100, monospace: 100 }))).toBe(sans);
  });
});

describe("the default stacks", () => {
  it("are the stylesheet's own", () => {
    const css = readFileSync(new URL("../styles.css", import.meta.url), "utf8");
    for (const [property, stack] of Object.entries(defaultFontStacks)) expect(css).toContain(`${property}: ${stack};`);
  });
});
