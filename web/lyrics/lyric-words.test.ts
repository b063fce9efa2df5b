import { describe, expect, it } from "vitest";

import { splitWordSpacing } from "./lyric-words";

describe("splitWordSpacing", () => {
  it.each([
    ["Slow ", { before: "", core: "Slow", after: " " }],
    [" and", { before: " ", core: "and", after: "" }],
    ["  two words\u00a0", { before: "  ", core: "two words", after: "\u00a0" }],
    ["   ", { before: "   ", core: "", after: "" }],
    ["", { before: "", core: "", after: "" }],
  ])("%j", (text, parts) => {
    expect(splitWordSpacing(text)).toEqual(parts);
    expect(parts.before + parts.core + parts.after).toBe(text);
  });
});
