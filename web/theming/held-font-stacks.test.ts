import { readFileSync } from "node:fs";

import { describe, expect, it } from "vitest";

import { defaultFontStacks, setHeldFontStacks, withoutMissing } from "./held-font-stacks";

describe("withoutMissing", () => {
  const sans = 'ui-sans-serif, system-ui, "Segoe UI", Roboto, "Noto Sans", sans-serif';
  it.each([
    { missing: [], expected: sans },
    { missing: ["ui-sans-serif", "system-ui", "Segoe UI", "Roboto", "Noto Sans"], expected: "sans-serif" },
    { missing: ["Segoe UI", "ui-sans-serif"], expected: 'system-ui, Roboto, "Noto Sans", sans-serif' },
    // Names compare unquoted and whole: a quoted name in the list, a part of a name, or the generic
    // family named as missing takes nothing out.
    { missing: ['"Roboto"', "Noto", "sans-serif"], expected: sans },
  ])("leaves out $missing, keeping the rest in order and the generic family last", ({ missing, expected }) => {
    expect(withoutMissing(sans, new Set(missing))).toBe(expected);
  });

  it("reads single quotes and loose spaces as the stylesheet would", () => {
    expect(withoutMissing("  'Segoe UI' ,Menlo,  monospace ", new Set(["Segoe UI"]))).toBe("Menlo, monospace");
  });
});

describe("setHeldFontStacks", () => {
  it("adds one rule for both stacks after the stylesheet, and nothing when no name is missing", () => {
    const appended: { textContent: string }[] = [];
    const doc = { createElement: () => ({ textContent: "" }), head: { append: (node: { textContent: string }) => appended.push(node) } } as unknown as Document;
    setHeldFontStacks(doc, new Set());
    expect(appended).toEqual([]);
    setHeldFontStacks(doc, new Set(["ui-monospace", "Menlo", "Roboto"]));
    expect(appended.map((node) => node.textContent)).toEqual([
      ':root { --font-stack-sans: ui-sans-serif, system-ui, -apple-system, "Segoe UI", "Noto Sans", sans-serif; --font-stack-mono: "SFMono-Regular", Consolas, "Liberation Mono", monospace; }',
    ]);
  });
});

describe("the default stacks", () => {
  it("are the stylesheet's own", () => {
    const css = readFileSync(new URL("../styles.css", import.meta.url), "utf8");
    for (const [property, stack] of Object.entries(defaultFontStacks)) expect(css).toContain(`${property}: ${stack};`);
  });

  it("name only families the core checks, so that each one it finds missing can go", () => {
    const checked = readFileSync(new URL("../../core/src/app/page_font_stacks.cpp", import.meta.url), "utf8");
    const listed = new Set([...checked.matchAll(/"([^"]+)"/g)].map((match) => match[1]));
    const named = Object.values(defaultFontStacks).flatMap((stack) => stack.split(", ").slice(0, -1).map((name) => name.replace(/^"(.*)"$/, "$1")));
    expect(named.filter((name) => !listed.has(name))).toEqual([]);
  });
});
