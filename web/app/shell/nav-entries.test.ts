import { describe, expect, it } from "vitest";

import { isActiveEntry, navEntries, orderedNavEntries } from "./nav-entries";

const tableIds = navEntries.map((entry) => entry.id);

describe("the sidebar's order and hidden entries", () => {
  const rows: [string, string[], string[], string[]][] = [
    ["nothing arranged keeps the table order", [], [], tableIds],
    [
      "listed ids come first; an unknown id and a repeat are ignored",
      ["liked", "unknown", "liked", "home"],
      [],
      ["liked", "home", "tracks", "albums", "artists", "genres", "years", "folders", "playlists", "history", "time-machine", "health"],
    ],
    ["a hidden id is left out", [], ["health"], tableIds.filter((id) => id !== "health")],
    ["a hidden id is left out even when it is listed", ["health", "home"], ["health", "nothing"], tableIds.filter((id) => id !== "health")],
  ];
  it.each(rows)("%s", (_why, order, hidden, expected) => {
    expect(orderedNavEntries(order, hidden).map((entry) => entry.id)).toEqual(expected);
  });
});

describe("the active entry", () => {
  const rows: [string, string, string | undefined][] = [
    ["the entry's own path", "/albums", "albums"],
    ["a detail path under it", "/albums/12", "albums"],
    ["a path that merely begins with the same letters", "/albumsx", undefined],
    ["a path one segment down a hyphenated entry", "/time-machine/x", "time-machine"],
    ["a path of no entry", "/settings", undefined],
  ];
  it.each(rows)("%s: %s", (_why, path, active) => {
    expect(navEntries.find((entry) => isActiveEntry(path, entry.path))?.id).toBe(active);
  });
});
