import { describe, expect, it } from "vitest";

import { linePercent, seekPositionFor, sliderPercent } from "./progress-rules";

describe("the compact players' position", () => {
  it.each([
    ["37.5 % of 200,000 ms", 37.5, 200_000, 75_000],
    ["a share that falls between milliseconds is rounded", 33.3333, 1_000, 333],
    ["the start", 0, 200_000, 0],
    ["the end", 100, 200_000, 200_000],
  ])("a commit at %s seeks to the rounded position", (_why, percent, duration, expected) => {
    expect(seekPositionFor(percent, duration)).toBe(expected);
  });

  it.each([
    ["a position past the duration", 130, 100, 100],
    ["a position before the start", -4, -4, 0],
    ["no position yet", Number.NaN, Number.NaN, 0],
    ["half way", 50, 50, 50],
  ])("%s: the slider shows at most 100, the line 0..100", (_why, percent, slider, line) => {
    expect(sliderPercent(percent)).toBe(slider);
    expect(linePercent(percent)).toBe(line);
  });
});
