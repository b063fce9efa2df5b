import { describe, expect, it } from "vitest";

import { keptMarginRange } from "./sidebar-line-range";

// Lines 10..14 in view, a margin of 3 on each side, 40 lines in all.
const range = { startIndex: 10, endIndex: 14, overscan: 3, count: 40 };
const view = [10, 11, 12, 13, 14];

describe("keptMarginRange", () => {
  it.each([
    { name: "nothing drawn before: the view only", drawn: [] as number[], expected: view },
    { name: "margin rows drawn before stay, on both sides", drawn: [7, 9, 15, 17], expected: [7, 9, ...view, 15, 17] },
    { name: "rows drawn before beyond the margin are not brought back", drawn: [2, 6, 18, 30], expected: view },
    { name: "the whole margin drawn before: the full range", drawn: [7, 8, 9, 15, 16, 17], expected: [7, 8, 9, ...view, 15, 16, 17] },
  ])("$name", ({ drawn, expected }) => {
    expect(keptMarginRange(range, (index) => drawn.includes(index))).toEqual(expected);
  });

  it("keeps to the list's ends", () => {
    expect(keptMarginRange({ startIndex: 0, endIndex: 2, overscan: 3, count: 4 }, () => true)).toEqual([0, 1, 2, 3]);
  });
});
