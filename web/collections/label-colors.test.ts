import { describe, expect, it } from "vitest";

import { drawnLabelColor, nextLabelColor } from "./label-colors";

describe("the colour of a new label", () => {
  it.each([
    [0, "red", "the first label skips gray, the colour at index 0"],
    [1, "orange", "the second takes the next colour"],
    [3, "green", "with three labels the next is at index 4"],
    [7, "pink", "the eighth takes the last colour"],
    [8, "gray", "the ninth wraps round to index 0"],
    [9, "red", "the tenth starts the round again"],
    [99, "red", "the hundredth is (99 + 1) mod 9 = 1"],
  ])("after %i labels the next is %s (%s)", (existing, color) => {
    expect(nextLabelColor(existing)).toBe(color);
  });
});

describe("drawing a colour", () => {
  it.each([
    ["teal", "teal", "a label colour is drawn as itself"],
    ["purple", "gray", "a colour outside the list is drawn as gray"],
    ["Red", "gray", "colour names are exact, not case-insensitive"],
    ["constructor", "gray", "no lookup reaches the prototype"],
  ])("%s is drawn as %s (%s)", (color, drawn) => {
    expect(drawnLabelColor(color)).toBe(drawn);
  });
});
