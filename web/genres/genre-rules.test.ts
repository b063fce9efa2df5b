import { describe, expect, it } from "vitest";

import { cappedArtistCount, genreArtwork, genreRowFor, shownGenres } from "./genre-rules";
import type { GenreRowDto } from "../ipc/generated/wire-types";

const row = (genre: string, trackCount = 10, genreId = trackCount): GenreRowDto => ({ genreId, genre, trackCount, albumCount: 1, durationMs: 60_000, coverHashes: [] });
const names = (rows: readonly GenreRowDto[]) => rows.map((each) => each.genre);

describe("the genre filter", () => {
  const rows = [row("Ambient"), row("Forró", 3, 2), row("Rock/Pop", 5, 3), row("Drum & Bass", 7, 4)];
  it.each([
    ["forro", ["Forró"]],
    ["FORRÓ", ["Forró"]],
    ["  orr ", ["Forró"]],
    ["/pop", ["Rock/Pop"]],
    ["& b", ["Drum & Bass"]],
    ["", ["Ambient", "Forró", "Rock/Pop", "Drum & Bass"]],
    ["jazz", []],
  ])("%j keeps %j", (filter, kept) => {
    expect(names(shownGenres(rows, filter, "name"))).toEqual(kept);
  });
});

describe("the genre order", () => {
  it("most songs first orders ties by name", () => {
    const rows = [row("Jazz", 40, 1), row("Ambient", 12, 2), row("Blues", 40, 3), row("Zouk", 90, 4)];
    expect(names(shownGenres(rows, "", "tracks"))).toEqual(["Zouk", "Blues", "Jazz", "Ambient"]);
  });

  it("by name keeps the order received", () => {
    const rows = [row("b", 1, 1), row("A", 50, 2), row("c", 9, 3)];
    expect(names(shownGenres(rows, "", "name"))).toEqual(["b", "A", "c"]);
  });
});

describe("the card's artwork", () => {
  it.each([
    [[], { kind: "cover", hash: null }],
    [["a"], { kind: "cover", hash: "a" }],
    [["a", "b"], { kind: "mosaic", hashes: ["a", "b", "a", "b"] }],
    [["a", "b", "c"], { kind: "mosaic", hashes: ["a", "b", "c", "a"] }],
    [["a", "b", "c", "d", "e"], { kind: "mosaic", hashes: ["a", "b", "c", "d"] }],
  ])("hashes %j give %j", (hashes, artwork) => {
    expect(genreArtwork(hashes)).toEqual(artwork);
  });
});

describe("the genre a path names", () => {
  const rows = [row("Forró", 3, 1), row("Rock/Pop", 5, 2)];
  it.each([
    ["forro", "Forró"],
    ["FORRO\u0301", "Forró"],
    ["rock/pop", "Rock/Pop"],
    ["Polka", undefined],
  ])("%s finds %s", (name, found) => {
    expect(genreRowFor(rows, name)?.genre).toBe(found);
  });
});

describe("the capped artists note", () => {
  it.each([
    [140, 100, 100],
    [100, 100, null],
    [3, 3, null],
  ])("a total of %i with %i rows names %j", (total, received, named) => {
    expect(cappedArtistCount(total, received)).toBe(named);
  });
});
