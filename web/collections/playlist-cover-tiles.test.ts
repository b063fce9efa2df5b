import { describe, expect, it } from "vitest";

import { coverTiles } from "./playlist-cover-tiles";

describe("a playlist's cover", () => {
  it.each<[string, string[], number, unknown]>([
    ["no hash: the placeholder", [], 64, { kind: "placeholder" }],
    ["one hash fills the box", ["a"], 64, { kind: "single", hash: "a", pixels: 64 }],
    ["three hashes: the first fills the box", ["a", "b", "c"], 64, { kind: "single", hash: "a", pixels: 64 }],
    [
      "four hashes at 65 px: a 2 x 2 grid, each asked for at 33 px",
      ["a", "b", "c", "d"],
      65,
      { kind: "grid", tiles: ["a", "b", "c", "d"].map((hash) => ({ hash, pixels: 33 })) },
    ],
    [
      "five hashes: the first four",
      ["a", "b", "c", "d", "e"],
      64,
      { kind: "grid", tiles: ["a", "b", "c", "d"].map((hash) => ({ hash, pixels: 32 })) },
    ],
  ])("%s", (_why, hashes, pixels, expected) => {
    expect(coverTiles(hashes, pixels)).toEqual(expected);
  });
});
