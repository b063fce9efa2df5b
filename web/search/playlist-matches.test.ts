// Which playlists a search and the palette list.
import { describe, expect, it } from "vitest";

import { palettePlaylists } from "../palette/search-providers";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { playlistMatches } from "./playlist-matches";

const names = ["Evening", "Café Évening", "Morning", "EVEN STEVEN", "seven"];
const lists = names.map((name) => ({ name }));

describe("playlist matches", () => {
  it.each<[string, string, string[]]>([
    ["a part of a name, ignoring case and accents", "even", ["Evening", "Café Évening", "EVEN STEVEN", "seven"]],
    ["an accented query finds the plain name", "ÉVEN", ["Evening", "Café Évening", "EVEN STEVEN", "seven"]],
    ["the query is trimmed", "  morn ", ["Morning"]],
    ["an empty query finds none", "", []],
    ["a blank query finds none", "   ", []],
    ["no name holds it", "night", []],
  ])("%s", (_reason, query, expected) => {
    expect(playlistMatches(lists, query).map((row) => row.name)).toEqual(expected);
  });
});

describe("the palette's playlists", () => {
  const playlist = (id: number, name: string): PlaylistDto => ({
    id,
    name,
    description: null,
    smart: false,
    snapshot: false,
    folderId: null,
    pinned: false,
    trackCount: 3,
    unavailableCount: 0,
    durationMs: 600_000,
    coverHashes: [],
    createdAt: 0,
    updatedAt: 0,
  });
  const playlists = Array.from({ length: 12 }, (_, index) => playlist(index + 1, index === 0 ? "Evening" : `Mix ${index}`));

  it.each<[string, string, string[]]>([
    ["the search syntax is left out before matching", "is:liked even", ["Evening"]],
    ["a quoted filter value is left out too", 'artist:"the even" even', ["Evening"]],
    ["one character lists none", "e", []],
    ["a query of filter terms alone lists none", "is:liked", []],
  ])("%s", (_reason, query, expected) => {
    expect(palettePlaylists(playlists, query).map((row) => row.name)).toEqual(expected);
  });

  it("lists at most 8", () => {
    expect(palettePlaylists(playlists, "mix").map((row) => row.id)).toEqual([2, 3, 4, 5, 6, 7, 8, 9]);
  });
});
