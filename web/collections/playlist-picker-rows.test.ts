import { describe, expect, it } from "vitest";

import type { PlaylistDto } from "../ipc/generated/wire-types";
import { enterChoice, pickerCandidates, pickerItems, pickerRows } from "./playlist-picker-rows";

const playlist = (id: number, name: string, updatedAt: number, smart = false): PlaylistDto => ({
  id,
  name,
  description: null,
  smart,
  snapshot: false,
  folderId: null,
  pinned: false,
  trackCount: 0,
  unavailableCount: 0,
  durationMs: 0,
  coverHashes: [],
  createdAt: 0,
  updatedAt,
});
const names = (list: readonly PlaylistDto[]) => list.map((entry) => entry.name);

describe("the picker's rows", () => {
  const seven = Array.from({ length: 7 }, (_, i) => playlist(i + 1, `P${i + 1}`, (i + 1) * 1000));

  it("lists manual playlists only, the most recently changed first", () => {
    const list = [playlist(1, "Old", 1), playlist(2, "Smart", 9, true), playlist(3, "New", 5)];
    expect(names(pickerCandidates(list))).toEqual(["New", "Old"]);
  });

  it.each<[string, string, object]>([
    ["no query: five under Recent, the rest under Playlists", "", { kind: "sections", recent: ["P7", "P6", "P5", "P4", "P3"], all: ["P2", "P1"] }],
    ["a query: one list of matches, no sections", "p1", { kind: "matches", matches: ["P1"] }],
    ["only spaces count as no query", "   ", { kind: "sections", recent: ["P7", "P6", "P5", "P4", "P3"], all: ["P2", "P1"] }],
  ])("%s", (_why, query, expected) => {
    const rows = pickerRows(pickerCandidates(seven), query, "en");
    const shape = rows.kind === "sections" ? { kind: rows.kind, recent: names(rows.recent), all: names(rows.all) } : { kind: rows.kind, matches: names(rows.matches) };
    expect(shape).toEqual(expected);
  });

  it("draws each section under its heading, leaves an empty section out, and gives matches no heading", () => {
    const shape = (query: string, list: PlaylistDto[]) =>
      pickerItems(pickerRows(pickerCandidates(list), query, "en")).map((item) => (item.kind === "heading" ? `# ${item.section}` : item.playlist.name));
    expect(shape("", seven)).toEqual(["# recent", "P7", "P6", "P5", "P4", "P3", "# all", "P2", "P1"]);
    expect(shape("", seven.slice(0, 2))).toEqual(["# recent", "P2", "P1"]);
    expect(shape("p", seven.slice(0, 2))).toEqual(["P2", "P1"]);
  });

  it("matches a trimmed query in any letter case, within the name", () => {
    const list = pickerCandidates([playlist(1, "Rock", 1), playlist(2, "Soft Rocks", 2), playlist(3, "Jazz", 3)]);
    const rows = pickerRows(list, " ROCK ", "en");
    expect(rows.kind === "matches" && names(rows.matches)).toEqual(["Soft Rocks", "Rock"]);
  });

  it("lower-cases in the interface language", () => {
    // In Turkish, a capital I lower-cases to a dotless ı.
    const list = [playlist(1, "IRMAK", 1)];
    expect(enterChoice(list, "ırmak", "tr")).toEqual({ kind: "choose", playlist: list[0] });
    expect(enterChoice(list, "ırmak", "en")).toEqual({ kind: "create", name: "ırmak" });
  });
});

describe("Enter in the picker's search", () => {
  const rock = playlist(1, "Rock", 1);
  const rocks = playlist(2, "Rocks", 2);
  it.each<[string, PlaylistDto[], string, unknown]>([
    ['" rock " chooses "Rock"', [rock, rocks], " rock ", { kind: "choose", playlist: rock }],
    ['"rock" with only "Rocks" creates "rock"', [rocks], "rock", { kind: "create", name: "rock" }],
    ["a name is created trimmed", [], "  Rainy mornings ", { kind: "create", name: "Rainy mornings" }],
    ["an empty query does nothing", [rock], "  ", null],
  ])("%s", (_why, candidates, query, expected) => {
    expect(enterChoice(candidates, query, "en")).toEqual(expected);
  });
});
