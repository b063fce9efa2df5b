import { describe, expect, it } from "vitest";

import type { PlaylistDto, PlaylistFolderDto } from "../ipc/generated/wire-types";
import {
  buildPlaylistTree,
  endIndex,
  flattenPlaylistTree,
  folderChildren,
  folderDepth,
  folderPath,
  folderSubtreeHeight,
  keepUnchangedEntries,
  moveExclusions,
  moveOptions,
  playlistMatchIndex,
  playlistMatchText,
  playlistScreenEntries,
  targetIndexFor,
  type PlaylistTree,
  type PlaylistTreeEntry,
} from "./playlist-tree";

const folder = (id: number, name: string, parentId: number | null = null, collapsed = false): PlaylistFolderDto => ({ id, name, parentId, collapsed });
const playlist = (id: number, name: string, more: Partial<PlaylistDto> = {}): PlaylistDto => ({
  id,
  name,
  description: null,
  smart: false,
  snapshot: false,
  folderId: null,
  pinned: false,
  trackCount: 0,
  unavailableCount: 0,
  durationMs: 0,
  coverHashes: [],
  createdAt: 0,
  updatedAt: id,
  ...more,
});

/** A level as short names: "F:name" for a folder (with its children in brackets), the playlist's name otherwise. */
const shape = (entries: readonly PlaylistTreeEntry[]): unknown[] =>
  entries.map((entry) => (entry.kind === "folder" ? { [`F:${entry.folder.name}`]: shape(entry.children) } : entry.playlist.name));

describe("buildPlaylistTree", () => {
  it("shows a playlist whose folder is gone at the top level, and a folder whose parent is gone too", () => {
    const tree = buildPlaylistTree([folder(2, "Orphan", 99)], [playlist(1, "Lost", { folderId: 42 }), playlist(2, "Kept", { folderId: 2 })], "custom");
    expect(shape(tree.entries)).toEqual([{ "F:Orphan": ["Kept"] }, "Lost"]);
    expect(tree.entries[0]).toMatchObject({ depth: 1, parentId: null });
    expect(tree.playlistPlaces.get(1)).toEqual({ parentId: null, storedIndex: 0 });
  });

  it("lists a pinned playlist in a folder only under Pinned, counts it in the folder, and numbers it among its siblings", () => {
    const folders = [folder(1, "Rock"), folder(2, "Live", 1)];
    const playlists = [
      playlist(1, "Pinned one", { folderId: 2, pinned: true }),
      playlist(2, "Deep", { folderId: 2 }),
      playlist(3, "Shallow", { folderId: 1 }),
    ];
    const tree = buildPlaylistTree(folders, playlists, "custom");
    expect(tree.pinned.map((entry) => [entry.playlist.name, entry.depth, entry.parentId])).toEqual([["Pinned one", 1, 2]]);
    expect(shape(tree.entries)).toEqual([{ "F:Rock": [{ "F:Live": ["Deep"] }, "Shallow"] }]);
    const rock = tree.entries[0]!;
    const live = rock.kind === "folder" ? rock.children[0]! : rock;
    expect(rock.kind === "folder" && rock.playlistCount).toBe(3);
    expect(live.kind === "folder" && live.playlistCount).toBe(2);
    // "Deep" counts the pinned playlist before it in its folder.
    const deep = live.kind === "folder" ? live.children[0]! : live;
    expect(deep).toMatchObject({ storedIndex: 1, siblingCount: 2, depth: 3 });
  });

  const sortCases = [
    {
      why: "custom keeps the stored order, folders first",
      sort: "custom" as const,
      expected: [{ "F:Folder 10": [] }, { "F:folder 9": [] }, "b", "A", "Ábc"],
    },
    {
      why: "name: numbers in order, case and accents ignored, ties by id",
      sort: "name" as const,
      expected: [{ "F:folder 9": [] }, { "F:Folder 10": [] }, "A", "Ábc", "b"],
    },
    {
      why: "recent: playlists newest first, folders still by name",
      sort: "recent" as const,
      expected: [{ "F:folder 9": [] }, { "F:Folder 10": [] }, "Ábc", "b", "A"],
    },
  ];
  it.each(sortCases)("$why", ({ sort, expected }) => {
    const folders = [folder(1, "Folder 10"), folder(2, "folder 9")];
    const playlists = [playlist(1, "b", { updatedAt: 20 }), playlist(2, "A", { updatedAt: 10 }), playlist(3, "Ábc", { updatedAt: 30 })];
    expect(shape(buildPlaylistTree(folders, playlists, sort).entries)).toEqual(expected);
  });

  it("puts an accented name beside its plain twin, the lower id first", () => {
    const tree = buildPlaylistTree([], [playlist(5, "Café"), playlist(3, "cafe"), playlist(4, "Bar")], "name");
    expect(flattenPlaylistTree(tree).map((entry) => entry.playlist.id)).toEqual([4, 3, 5]);
  });

  it("ends on a parent loop (A in B, B in A), and shows neither folder", () => {
    const tree = buildPlaylistTree([folder(1, "A", 2), folder(2, "B", 1)], [playlist(1, "Inside", { folderId: 1 }), playlist(2, "Top")], "custom");
    expect(shape(tree.entries)).toEqual(["Top"]);
  });

  it("builds no children for a folder deeper than the nesting allows", () => {
    const folders = [folder(1, "1"), folder(2, "2", 1), folder(3, "3", 2), folder(4, "4", 3), folder(5, "5", 4)];
    const tree = buildPlaylistTree(folders, [playlist(1, "Bottom", { folderId: 5 })], "custom");
    expect(shape(tree.entries)).toEqual([{ "F:1": [{ "F:2": [{ "F:3": [{ "F:4": [] }] }] }] }]);
  });
});

describe("flattenPlaylistTree and folderChildren", () => {
  const tree = buildPlaylistTree(
    [folder(1, "Outer"), folder(2, "Inner", 1)],
    [playlist(1, "Top"), playlist(2, "In inner", { folderId: 2 }), playlist(3, "Pinned", { pinned: true, folderId: 1 }), playlist(4, "In outer", { folderId: 1 })],
    "custom",
  );

  it("gives every playlist once, the pinned ones first", () => {
    expect(flattenPlaylistTree(tree).map((entry) => entry.playlist.name)).toEqual(["Pinned", "In inner", "In outer", "Top"]);
  });

  it.each([
    { why: "the top level", id: null, expected: [{ "F:Outer": [{ "F:Inner": ["In inner"] }, "In outer"] }, "Top"] },
    { why: "a nested folder, found depth-first", id: 2, expected: ["In inner"] },
    { why: "a folder that is not in the tree", id: 9, expected: [] },
  ])("children of $why", ({ id, expected }) => {
    expect(shape(folderChildren(tree, id))).toEqual(expected);
  });
});

describe("targetIndexFor", () => {
  it.each([
    { why: "the third of five dropped after the fourth", target: 3, edge: "after" as const, current: 2, expected: 3 },
    { why: "the fourth dropped before the second", target: 1, edge: "before" as const, current: 3, expected: 1 },
    { why: "from another folder: nothing to subtract", target: 3, edge: "after" as const, current: null, expected: 4 },
    { why: "before the first", target: 0, edge: "before" as const, current: null, expected: 0 },
    { why: "into a folder: after every sibling", target: 2, edge: "into" as const, current: 0, expected: endIndex },
  ])("$why sends $expected", ({ target, edge, current, expected }) => {
    expect(targetIndexFor(target, edge, current)).toBe(expected);
  });
});

describe("folder helpers and the move dialog", () => {
  // Music (1) > Rock (2) > Live (3); Music > Jazz (4); Films (5) > Scores (6); Subject (7) > Child (8).
  const folders = [folder(1, "Music"), folder(5, "Films"), folder(7, "Subject", 1), folder(2, "Rock", 1), folder(4, "Jazz", 1), folder(6, "Scores", 5), folder(3, "Live", 2), folder(8, "Child", 7)];

  it("measures depth and subtree height", () => {
    expect([folderDepth(folders, 1), folderDepth(folders, 2), folderDepth(folders, 3)]).toEqual([1, 2, 3]);
    expect([folderSubtreeHeight(folders, 1), folderSubtreeHeight(folders, 7), folderSubtreeHeight(folders, 3)]).toEqual([3, 2, 1]);
  });

  it("stops counting depth and height on a parent loop", () => {
    const looped = [folder(1, "A", 2), folder(2, "B", 1)];
    expect(folderDepth(looped, 1)).toBe(5);
    expect(folderSubtreeHeight(looped, 1)).toBe(2);
  });

  it("for a folder with one level of subfolders, offers no folder of depth 2 or 3, and shows its parent disabled", () => {
    const options = moveOptions(folders, moveExclusions(folders, { kind: "folder", id: 7 }), 1);
    expect(options.map((option) => [option.name ?? "No folder", option.depth, option.current])).toEqual([
      ["No folder", 1, false],
      ["Music", 1, true],
      ["Films", 1, false],
    ]);
  });

  it("leaves nothing out for a playlist, and walks the folders depth-first in list order", () => {
    const options = moveOptions(folders, moveExclusions(folders, { kind: "playlist", id: 1 }), null);
    expect(options.map((option) => `${option.depth}:${option.name ?? "-"}${option.current ? "*" : ""}`)).toEqual([
      "1:-*",
      "1:Music",
      "2:Subject",
      "3:Child",
      "2:Rock",
      "3:Live",
      "2:Jazz",
      "1:Films",
      "2:Scores",
    ]);
  });

  it.each([
    { why: "a nested folder: top down", id: 3, expected: ["Music", "Rock", "Live"] },
    { why: "a deleted folder: invalid", id: 99, expected: null },
  ])("folderPath of $why", ({ id, expected }) => {
    expect(folderPath(folders, id)?.map((entry) => entry.name) ?? null).toEqual(expected);
  });

  it("gives up on a path beyond 17 folders (a damaged list with a loop)", () => {
    const chain = Array.from({ length: 18 }, (_, i) => folder(i + 1, `F${i + 1}`, i === 0 ? null : i));
    expect(folderPath(chain, 17)?.length).toBe(17);
    expect(folderPath(chain, 18)).toBeNull();
    expect(folderPath([folder(1, "A", 2), folder(2, "B", 1)], 1)).toBeNull();
  });
});

describe("playlistScreenEntries", () => {
  const folders = [folder(1, "Evenings"), folder(2, "Deep", 1)];
  const playlists = [
    playlist(1, "Café Mix", { folderId: 2 }),
    playlist(2, "Morning"),
    playlist(3, "CAFE classics", { pinned: true, folderId: 1 }),
    playlist(4, "Dinner", { folderId: 1 }),
  ];
  const tree = buildPlaylistTree(folders, playlists, "custom");
  const names = (entries: readonly PlaylistTreeEntry[]) => entries.map((entry) => (entry.kind === "folder" ? `F:${entry.folder.name}` : entry.playlist.name));

  it.each([
    { why: "a query finds playlists in any folder, pinned first, accents and case ignored", folder: 2, query: "  cafe ", expected: ["CAFE classics", "Café Mix"] },
    { why: "the top level: pinned, then folders, then playlists", folder: null, query: "", expected: ["CAFE classics", "F:Evenings", "Morning"] },
    { why: "inside a folder: no pinned rows", folder: 1, query: "", expected: ["F:Deep", "Dinner"] },
    { why: "a query that matches nothing", folder: null, query: "jazz", expected: [] },
  ])("$why", ({ folder: id, query, expected }) => {
    expect(names(playlistScreenEntries(tree, id, query))).toEqual(expected);
  });
});

describe("keepUnchangedEntries", () => {
  const folders = [folder(1, "Rock"), folder(2, "Live", 1), folder(3, "Jazz")];
  const playlists = [
    playlist(1, "Pinned", { pinned: true, folderId: 2 }),
    playlist(2, "Deep", { folderId: 2 }),
    playlist(3, "Shallow", { folderId: 1 }),
    playlist(4, "Loose"),
    playlist(5, "Blue", { folderId: 3 }),
  ];
  const before = buildPlaylistTree(folders, playlists, "custom");
  // Every entry of a tree by its key, depth-first.
  const entriesOf = (tree: PlaylistTree) => {
    const found = new Map<string, PlaylistTreeEntry>();
    const walk = (entries: readonly PlaylistTreeEntry[]) => {
      for (const entry of entries) {
        found.set(entry.kind === "folder" ? `f${entry.folder.id}` : `p${entry.playlist.id}`, entry);
        if (entry.kind === "folder") walk(entry.children);
      }
    };
    for (const entry of tree.pinned) found.set(`pin${entry.playlist.id}`, entry);
    walk(tree.entries);
    return found;
  };
  const same = (a: PlaylistTree, b: PlaylistTree) => [...entriesOf(b)].filter(([key, entry]) => entriesOf(a).get(key) === entry).map(([key]) => key);

  it.each([
    {
      why: "a folder collapsed keeps every entry but it and its parent",
      next: () => buildPlaylistTree(folders.map((f) => (f.id === 2 ? { ...f, collapsed: true } : f)), playlists, "custom"),
      kept: ["pin1", "p3", "f3", "p5", "p4", "p2"],
    },
    {
      why: "a playlist renamed keeps every entry but it and the folders above it",
      next: () => buildPlaylistTree(folders, playlists.map((p) => (p.id === 5 ? { ...p, name: "Blues" } : p)), "custom"),
      kept: ["pin1", "f1", "f2", "p2", "p3", "p4"],
    },
    { why: "the lists answered again unchanged keep the whole tree", next: () => buildPlaylistTree(folders, playlists, "custom"), kept: ["pin1", "f1", "f2", "p2", "p3", "f3", "p5", "p4"] },
    {
      why: "a playlist moved into a folder gives the entries whose place or siblings changed anew",
      next: () => buildPlaylistTree(folders, playlists.map((p) => (p.id === 4 ? { ...p, folderId: 3 } : p)), "custom"),
      kept: ["pin1", "f1", "f2", "p2", "p3"],
    },
  ])("$why, and equals the tree built anew", ({ next, kept }) => {
    const built = next();
    const shared = keepUnchangedEntries(before, built);
    expect(shared).toEqual(built);
    expect(flattenPlaylistTree(shared)).toEqual(flattenPlaylistTree(built));
    expect(same(before, shared).sort()).toEqual([...kept].sort());
  });

  it("hands the new tree back when there is no earlier one", () => {
    expect(keepUnchangedEntries(null, before)).toBe(before);
  });
});

describe("playlistMatchIndex", () => {
  const folders = [folder(1, "Evenings"), folder(2, "Deep", 1)];
  const names = ["Café Mix", "CAFE classics", "Ærø", "İstanbul nights", "cafe\u0301 au lait", "Morning", "Noites de verão"];
  const playlists = names.map((name, i) => playlist(i + 1, name, { folderId: i % 3 === 0 ? null : (i % 2) + 1, pinned: i === 4 }));
  const tree = buildPlaylistTree(folders, playlists, "name");
  // The filter as it was: each name folded again for each query.
  const reference = (query: string, language: string) =>
    flattenPlaylistTree(tree).filter((entry) => playlistMatchText(entry.playlist.name, language).includes(playlistMatchText(query, language)));

  it.each(["cafe", "  CAFÉ ", "ae", "istanbul", "i", "verao", "zzz", "", " "].flatMap((query) => ["en", "pt-BR"].map((language) => ({ query, language }))))(
    "finds what the per-query fold finds for $query in $language",
    ({ query, language }) => {
      const index = playlistMatchIndex(tree, language);
      const withIndex = playlistScreenEntries(tree, null, query, language, index);
      const expected = playlistMatchText(query, language) === "" ? playlistScreenEntries(tree, null, "", language) : reference(query, language);
      expect(withIndex).toEqual(expected);
      expect(playlistScreenEntries(tree, null, query, language)).toEqual(expected);
    },
  );
});
