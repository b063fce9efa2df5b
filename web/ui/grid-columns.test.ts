import { describe, expect, it } from "vitest";

import { gridColumnsFor, nextGridWidth } from "./grid-columns";

describe("grid columns", () => {
  it.each([
    [170, 1, 170, "narrower than two cards: one card filling the row"],
    [400, 2, 192, "two cards of 175 and a gap fit; they share what is left"],
    [175, 1, 175, "exactly one card"],
    [366, 2, 175, "exactly two cards and the gap"],
    [100, 1, 100, "narrower than one card still gives one column"],
  ])("a width of %i gives %i columns of %i (%s)", (width, count, itemWidth) => {
    expect(gridColumnsFor(width, 175, 16)).toEqual({ columnCount: count, itemWidth });
  });
});

it("a measured width of 0 (a hidden box) keeps the last width", () => {
  expect(nextGridWidth(400, 0)).toBe(400);
  expect(nextGridWidth(400, 170)).toBe(170);
});
