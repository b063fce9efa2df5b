import { describe, expect, it } from "vitest";

import type { PlaylistDto, PlaylistFolderDto, PlaylistSort } from "../ipc/generated/wire-types";
import { buildPlaylistTree, keepUnchangedEntries, type PlaylistTree, type PlaylistTreeEntry } from "./playlist-tree";
import { withFolderFlags } from "./playlist-tree-flags";

const folder = (id: number, name: string, parentId: number | null = null, collapsed = false): PlaylistFolderDto => ({ id, name, parentId, collapsed });
const playlist = (id: number, name: string, folderId: number | null, more: Partial<PlaylistDto> = {}): PlaylistDto => ({
  id,
  name,
  description: null,
  smart: false,
  snapshot: false,
  folderId,
  pinned: false,
  trackCount: id,
  unavailableCount: 0,
  durationMs: 0,
  coverHashes: [],
  createdAt: 0,
  updatedAt: 100 - id,
  ...more,
});

// Three deep, a closed folder, a pinned playlist in a folder, an orphan, and a parent loop (7 in
// 8, 8 in 7) that places neither folder.
const folders = [
  folder(1, "Rock"),
  folder(2, "Live", 1, true),
  folder(3, "Bootlegs", 2),
  folder(4, "Jazz"),
  folder(5, "empty"),
  folder(6, "Orphan", 99),
  folder(7, "Loop A", 8),
  folder(8, "Loop B", 7),
];
const playlists = [
  playlist(1, "Pinned deep", 3, { pinned: true }),
  playlist(2, "Deep", 3),
  playlist(3, "Mid", 2),
  playlist(4, "Shallow", 1),
  playlist(5, "Loose", null),
  playlist(6, "Blue", 4),
  playlist(7, "Looped", 7),
  playlist(8, "Lost", 42),
];

const flip = (ids: number[]) => folders.map((f) => (ids.includes(f.id) ? { ...f, collapsed: !f.collapsed } : f));

/** Every folder entry of a tree by id, depth-first. */
function folderEntries(tree: PlaylistTree): Map<number, PlaylistTreeEntry> {
  const found = new Map<number, PlaylistTreeEntry>();
  const walk = (entries: readonly PlaylistTreeEntry[]) => {
    for (const entry of entries) {
      if (entry.kind !== "folder") continue;
      found.set(entry.folder.id, entry);
      walk(entry.children);
    }
  };
  walk(tree.entries);
  return found;
}

describe("withFolderFlags", () => {
  const sorts: PlaylistSort[] = ["custom", "name", "recent"];
  it.each(
    [
      { why: "a top folder closed", ids: [1], changedAbove: [1] },
      { why: "a closed folder opened", ids: [2], changedAbove: [1, 2] },
      { why: "the deepest folder closed", ids: [3], changedAbove: [1, 2, 3] },
      { why: "an empty folder and a sibling closed together", ids: [4, 5], changedAbove: [4, 5] },
      { why: "an orphan's flag", ids: [6], changedAbove: [6] },
      { why: "a flag of a folder in a loop, drawn nowhere", ids: [7], changedAbove: [] },
    ].flatMap((change) => sorts.map((sort) => ({ ...change, sort }))),
  )("$why ($sort) equals the tree built anew and keeps the entries above no change", ({ ids, changedAbove, sort }) => {
    const before = buildPlaylistTree(folders, playlists, sort);
    const after = flip(ids);
    const flagged = withFolderFlags(before, folders, after);
    expect(flagged).not.toBeNull();
    expect(flagged).toEqual(buildPlaylistTree(after, playlists, sort));
    expect(flagged).toEqual(keepUnchangedEntries(before, buildPlaylistTree(after, playlists, sort)));
    const was = folderEntries(before);
    const renewed = [...folderEntries(flagged!)].filter(([id, entry]) => was.get(id) !== entry).map(([id]) => id);
    expect(renewed.sort()).toEqual([...changedAbove].sort());
    expect(flagged!.pinned).toBe(before.pinned);
  });

  it.each([
    { why: "a folder renamed", after: () => folders.map((f) => (f.id === 4 ? { ...f, name: "Blues" } : f)) },
    { why: "a folder moved to another parent", after: () => folders.map((f) => (f.id === 3 ? { ...f, parentId: 1, collapsed: true } : f)) },
    { why: "two folders swapped in the stored order", after: () => [folders[1]!, folders[0]!, ...folders.slice(2)] },
    { why: "a folder added", after: () => [...folders, folder(9, "New")] },
    { why: "a folder deleted", after: () => folders.filter((f) => f.id !== 2) },
  ])("gives up when $why (the caller builds anew)", ({ after }) => {
    expect(withFolderFlags(buildPlaylistTree(folders, playlists, "custom"), folders, after())).toBeNull();
  });

  it("gives up on a tree not built from the earlier list", () => {
    const other = folders.map((f) => ({ ...f }));
    expect(withFolderFlags(buildPlaylistTree(other, playlists, "custom"), folders, flip([1]))).toBeNull();
  });

  it("hands the same tree back when no record changed", () => {
    const tree = buildPlaylistTree(folders, playlists, "custom");
    expect(withFolderFlags(tree, folders, [...folders])).toBe(tree);
  });
});
