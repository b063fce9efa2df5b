import { describe, expect, it } from "vitest";

import { trackRowFixture } from "../test/fake-core/track-row-fixture";
import { albumTrackGroups, distinctArtist, shownTrackNumber } from "./album-track-rules";

const rows = (discs: (number | null)[]) => discs.map((discNum, i) => trackRowFixture(i + 1, { discNum }));

describe("the song list's groups", () => {
  it.each<[string, (number | null)[], [number, number[]][]]>([
    ["runs of equal discs, in the order received", [1, 2, 1], [[1, [1]], [2, [2]], [1, [3]]]],
    ["0 and missing count as disc 1", [0, null, 1, 2, 2], [[1, [1, 2, 3]], [2, [4, 5]]]],
    ["one disc is one group", [3, 3], [[3, [1, 2]]]],
    ["no rows, no groups", [], []],
  ])("%s", (_why, discs, groups) => {
    expect(albumTrackGroups(rows(discs)).map((group) => [group.disc, group.entries.map((entry) => entry.position)])).toEqual(groups);
  });

  it("a ranked list is one group whatever the discs", () => {
    const groups = albumTrackGroups(rows([2, 1, 2]), true);
    expect(groups).toHaveLength(1);
    expect(groups[0]!.entries.map((entry) => entry.position)).toEqual([1, 2, 3]);
  });

  it.each<[string, number | null, boolean, number]>([
    ["the track number when above 0", 7, false, 7],
    ["the position when the number is 0", 0, false, 3],
    ["the position when the number is missing", null, false, 3],
    ["the position in a ranked list", 7, true, 3],
  ])("shows %s", (_why, trackNum, ranked, shown) => {
    expect(shownTrackNumber({ trackNum }, 3, ranked)).toBe(shown);
  });

  it.each<[string, string, string, string | null]>([
    ["the same artist, case and blanks aside", " mira SOLEN ", "Mira Solen", null],
    ["a guest", "Mira Solen feat. Oru", "Mira Solen", "Mira Solen feat. Oru"],
    ["no album artist", "Oru", "", null],
  ])("names the artist: %s", (_why, artist, albumArtist, shown) => {
    expect(distinctArtist(artist, albumArtist)).toBe(shown);
  });
});
