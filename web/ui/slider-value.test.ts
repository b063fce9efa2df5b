import { describe, expect, it } from "vitest";

import { nextPixelValue } from "./slider-value";

describe("the next value that moves the fill a pixel", () => {
  it.each([
    // A 0..100 track 200 px wide: pixel 50 is drawn from 24.75 up to 25.25.
    ["inside a pixel, its upper edge", 25, 0, 100, 200, 25.25],
    ["just past an edge, the next edge", 25.25, 0, 100, 200, 25.75],
    ["a range that does not start at 0", 15, 10, 20, 100, 15.05],
    ["a value below the range starts from its first pixel", -5, 0, 100, 200, 0.25],
    ["the last pixel: nothing larger moves it", 99.9, 0, 100, 200, Number.POSITIVE_INFINITY],
    ["a track with no width", 25, 0, 100, 0, Number.POSITIVE_INFINITY],
    ["an empty range", 5, 5, 5, 200, Number.POSITIVE_INFINITY],
  ])("%s", (_why, value, min, max, pixels, next) => {
    expect(nextPixelValue(value, min, max, pixels)).toBeCloseTo(next, 9);
  });

  it("moves the drawn pixel, and no smaller value does", () => {
    const pixels = 576;
    for (const value of [0, 3.3, 41.7, 99]) {
      const next = nextPixelValue(value, 0, 100, pixels);
      const pixelOf = (v: number) => Math.round((v / 100) * pixels);
      expect(pixelOf(next)).toBe(pixelOf(value) + 1);
      expect(pixelOf(next - 1e-9)).toBe(pixelOf(value));
    }
  });
});
