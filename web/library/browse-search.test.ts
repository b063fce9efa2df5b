import { describe, expect, it } from "vitest";

import { albumSortDefaults, chooseSort, flipDirection, validateAlbumsSearch, validateArtistsSearch, withFilter } from "./browse-search";

describe("the Albums and Artists addresses", () => {
  it.each<[string, Record<string, unknown>, unknown]>([
    ["a sort's own direction is dropped", { sort: "year", dir: "desc" }, { sort: "year" }],
    ["the other direction is kept", { sort: "year", dir: "asc" }, { sort: "year", dir: "asc" }],
    ["an unknown sort falls back to artist", { sort: "rating", dir: "desc" }, { sort: "artist", dir: "desc" }],
    ["a missing sort is artist, a bad direction dropped", { dir: "up", q: "night" }, { sort: "artist", q: "night" }],
    ["an empty filter is dropped", { sort: "title", q: "" }, { sort: "title" }],
    ["a long filter is cut to 200", { sort: "plays", q: "x".repeat(250) }, { sort: "plays", q: "x".repeat(200) }],
  ])("albums: %s", (_why, raw, clean) => {
    expect(validateAlbumsSearch(raw)).toEqual(clean);
  });

  it.each<[string, Record<string, unknown>, unknown]>([
    ["name ascending is the default", { sort: "name", dir: "asc" }, { sort: "name" }],
    ["most songs descends by default", { sort: "tracks", dir: "desc" }, { sort: "tracks" }],
    ["most songs ascending is kept", { sort: "tracks", dir: "asc" }, { sort: "tracks", dir: "asc" }],
  ])("artists: %s", (_why, raw, clean) => {
    expect(validateArtistsSearch(raw)).toEqual(clean);
  });

  it("flipping a sort twice leaves no direction; the filter stays throughout", () => {
    const start = { sort: "title" as const, q: "night" };
    const once = flipDirection(start, albumSortDefaults);
    expect(once).toEqual({ sort: "title", dir: "desc", q: "night" });
    expect(flipDirection(once, albumSortDefaults)).toEqual(start);
    // A sort whose default descends flips to ascending first.
    expect(flipDirection({ sort: "added" }, albumSortDefaults)).toEqual({ sort: "added", dir: "asc" });
  });

  it("a new sort drops the direction and keeps the filter; the filter keeps sort and direction", () => {
    expect(chooseSort({ sort: "title", dir: "desc", q: "night" }, "year")).toEqual({ sort: "year", q: "night" });
    expect(withFilter({ sort: "title", dir: "desc" }, "aurora")).toEqual({ sort: "title", dir: "desc", q: "aurora" });
    expect(withFilter({ sort: "title", dir: "desc", q: "aurora" }, "")).toEqual({ sort: "title", dir: "desc" });
  });
});
