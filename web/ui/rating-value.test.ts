import { describe, expect, it } from "vitest";

import { halfStarsAfterKey, halfStarsAtPointer, starFill } from "./rating-value";

const rect = { left: 100, width: 80 };

describe("rating stars from the pointer", () => {
  it.each([
    [136, false, 5, "45 % of the width is 5 half stars (4.5 rounds up)"],
    [100, false, 1, "the very start edge still gives one half star"],
    [180, false, 10, "the end edge is five stars"],
    [400, false, 10, "past the end is clamped"],
    [144, true, 5, "right to left: 45 % from the right edge"],
    [180, true, 1, "right to left: the right edge is the start"],
    [100, true, 10, "right to left: the left edge is the end"],
  ])("at x %i (rtl %s) gives %i (%s)", (x, rtl, expected) => {
    expect(halfStarsAtPointer(x, rect, rtl)).toBe(expected);
  });

  it("a control of no width gives 0", () => {
    expect(halfStarsAtPointer(100, { left: 100, width: 0 }, false)).toBe(0);
  });

  it("fills stars by half stars", () => {
    expect([1, 2, 3, 4, 5].map((k) => starFill(7, k))).toEqual([1, 1, 1, 0.5, 0]);
  });

  it.each<[string, number, number | undefined, string]>([
    ["ArrowRight", 10, 10, "clamped at five stars"],
    ["ArrowDown", 0, 0, "clamped at zero"],
    ["ArrowUp", 3, 4, "one half star more"],
    ["Delete", 6, 0, "clears"],
    ["End", 2, 10, "five stars"],
    ["a", 2, undefined, "other keys are left alone"],
  ])("%s from %i gives %s (%s)", (key, from, expected) => {
    expect(halfStarsAfterKey(key, from)).toBe(expected);
  });
});
