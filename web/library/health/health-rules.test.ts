import { describe, expect, it } from "vitest";

import { drawnHealthTabs, fileNameOf, groupKey, openedTab, tabBadge, titleWithArtist, unlistedCopies } from "./health-rules";

const report = (missing: number, duplicates: number, issues: number, incomplete: number) => ({
  missing: { total: missing },
  duplicates: { total: duplicates },
  issues: { total: issues },
  incomplete: { total: incomplete },
});

describe("the health tabs", () => {
  it.each<[string, ReturnType<typeof report>, number | undefined, (number | null)[]]>([
    ["nothing wrong: no badge anywhere", report(0, 0, 0, 0), 0, [null, null, null, null, null, null]],
    ["each tab counts its own list; Folders never has a badge", report(3, 12, 1, 2_500), 3, [3, 12, 1, 2_500, 3, null]],
    ["only the tabs above 0 have one", report(0, 4, 0, 0), 0, [null, 4, null, null, null, null]],
    ["no match status yet: no Matches badge", report(1, 0, 0, 0), undefined, [1, null, null, null, null, null]],
  ])("%s", (_why, totals, pending, badges) => {
    expect(drawnHealthTabs.map((tab) => tabBadge(tab, totals, pending))).toEqual(badges);
  });

  it.each<[string, string]>([
    ["missing", "missing"],
    ["duplicates", "duplicates"],
    ["folders", "folders"],
    ["matches", "matches"],
    ["bogus", "missing"],
    ["", "missing"],
  ])("tab=%j opens %s", (tab, opened) => {
    expect(openedTab(tab)).toBe(opened);
  });
});

describe("the rows of the health lists", () => {
  it.each<[string, string, string]>([
    ["a Linux path", "/music/Album/01 Song.flac", "01 Song.flac"],
    ["a Windows path", "C:\\Music\\Album\\02 Song.mp3", "02 Song.mp3"],
    ["mixed separators", "/music\\odd/03.ogg", "03.ogg"],
    ["a path ending in a separator is shown whole", "/music/Broken folder/", "/music/Broken folder/"],
    ["a bare name", "track.wav", "track.wav"],
  ])("titles %s by its file name", (_why, path, title) => {
    expect(fileNameOf(path)).toBe(title);
  });

  it("counts a group of 7 copies listing 5 as 2 more, and keys it by its members", () => {
    const members = [11, 12, 13, 14, 15].map((id) => ({ id }));
    expect(unlistedCopies({ total: 7, members })).toBe(2);
    expect(unlistedCopies({ total: 2, members: members.slice(0, 2) })).toBe(0);
    expect(groupKey(members)).toBe("11-12-13-14-15");
  });

  it.each<[string, string, string]>([
    ["Song", "Band", "Song · Band"],
    ["Song", "", "Song"],
    ["", "Band", "Unknown title · Band"],
    ["  ", "", "Unknown title"],
  ])("titles %j by %j as %j", (title, artist, shown) => {
    expect(titleWithArtist(title, artist, "Unknown title")).toBe(shown);
  });
});
