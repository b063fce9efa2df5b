import { describe, expect, it } from "vitest";

import { nextActiveOption } from "./active-option";

describe("the active option's moves among 3 options", () => {
  it.each<[string, number, number | undefined]>([
    ["ArrowDown", 0, 1],
    ["ArrowDown", 2, 0],
    ["ArrowUp", 0, 2],
    ["ArrowUp", 2, 1],
    ["Home", 2, 0],
    ["End", 0, 2],
    ["a", 1, undefined],
  ])("%s from %i goes to %s", (key, from, expected) => {
    expect(nextActiveOption(key, from, 3)).toBe(expected);
  });

  it("does not move without options", () => {
    expect(nextActiveOption("ArrowDown", -1, 0)).toBeUndefined();
  });
});
