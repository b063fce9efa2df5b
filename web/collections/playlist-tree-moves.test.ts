import { describe, expect, it } from "vitest";

import type { PlaylistDto, PlaylistFolderDto } from "../ipc/generated/wire-types";
import { buildPlaylistTree, endIndex, findFolderEntry, flattenPlaylistTree, type PlaylistTree, type PlaylistTreePlaylist } from "./playlist-tree";
import { folderMenuGroups, playlistMenuGroups, type TreeMenuContext } from "./playlist-tree-menu";
import { endStripMove, folderRowEdges, folderRowMove, playlistRowMove, stepMove } from "./playlist-tree-moves";
import { sidebarLines, type SidebarLine } from "./sidebar-playlist-lines";

const folder = (id: number, name: string, parentId: number | null = null, collapsed = false): PlaylistFolderDto => ({ id, name, parentId, collapsed });
const playlist = (id: number, folderId: number | null = null, pinned = false): PlaylistDto => ({
  id,
  name: `P${id}`,
  description: null,
  smart: false,
  snapshot: false,
  folderId,
  pinned,
  trackCount: 1,
  unavailableCount: 0,
  durationMs: 0,
  coverHashes: [],
  createdAt: 0,
  updatedAt: 0,
});

// Top level: folders A (1, collapsed) and B (2); playlists P1..P5 at the top, P6 pinned in A, P7 in A.
const folders = [folder(1, "A", null, true), folder(2, "B"), folder(3, "A1", 1)];
const playlists = [playlist(1), playlist(6, 1, true), playlist(2), playlist(3), playlist(7, 1), playlist(4), playlist(5)];
const tree = buildPlaylistTree(folders, playlists, "custom");
const row = (t: PlaylistTree, id: number) => flattenPlaylistTree(t).find((entry) => entry.playlist.id === id)! as PlaylistTreePlaylist;
const folderRow = (id: number) => findFolderEntry(tree, id)!;

describe("drops on the tree's rows", () => {
  it.each([
    { why: "the third of five after the fourth: one is taken off", dragged: 3, target: 4, edge: "after" as const, expected: { folderId: null, index: 3 } },
    { why: "the fifth before the second", dragged: 5, target: 2, edge: "before" as const, expected: { folderId: null, index: 1 } },
    { why: "a playlist from a folder after the first: nothing taken off", dragged: 7, target: 1, edge: "after" as const, expected: { folderId: null, index: 1 } },
  ])("$why", ({ dragged, target, edge, expected }) => {
    expect(playlistRowMove(tree, row(tree, target), dragged, edge)).toEqual({ kind: "playlist", id: dragged, ...expected, expand: null });
  });

  it.each([
    { why: "onto itself", dragged: 2, edge: "after" as const },
    { why: "with the edge into", dragged: 3, edge: "into" as const },
    { why: "with no edge", dragged: 3, edge: null },
  ])("a playlist dropped on a playlist $why sends nothing", ({ dragged, edge }) => {
    expect(playlistRowMove(tree, row(tree, 2), dragged, edge)).toBeNull();
  });

  it("a playlist into a collapsed folder goes last and expands it", () => {
    expect(folderRowMove(tree, folderRow(1), { kind: "playlist", id: 2 }, "into", "custom")).toEqual({ kind: "playlist", id: 2, folderId: 1, index: endIndex, expand: 1 });
  });

  it.each([
    { why: "into a collapsed folder: last, and it expands", target: 1, dragged: 2, edge: "into" as const, expected: { parentId: 1, index: endIndex, expand: 1 } },
    { why: "before its own previous sibling", target: 1, dragged: 2, edge: "before" as const, expected: { parentId: null, index: 0, expand: null } },
    { why: "from another parent, after a top-level folder", target: 2, dragged: 3, edge: "after" as const, expected: { parentId: null, index: 2, expand: null } },
  ])("a folder $why", ({ target, dragged, edge, expected }) => {
    expect(folderRowMove(tree, folderRow(target), { kind: "playlist-folder", id: dragged }, edge, "custom")).toEqual({ kind: "folder", id: dragged, ...expected });
  });

  it("a folder onto itself, or with no edge, sends nothing", () => {
    expect(folderRowMove(tree, folderRow(2), { kind: "playlist-folder", id: 2 }, "into", "custom")).toBeNull();
    expect(folderRowMove(tree, folderRow(2), { kind: "playlist-folder", id: 1 }, null, "custom")).toBeNull();
  });

  it("sorted by name, a folder row takes folders only into, and playlists always only into", () => {
    expect(folderRowEdges("name", "playlist-folder")).toEqual(["into"]);
    expect(folderRowEdges("custom", "playlist-folder")).toEqual(["before", "into", "after"]);
    expect(folderRowEdges("custom", "playlist")).toEqual(["into"]);
    expect(folderRowMove(tree, folderRow(2), { kind: "playlist-folder", id: 1 }, "before", "name")).toBeNull();
  });

  it("the end strip sends the item to the top level, last", () => {
    expect(endStripMove({ kind: "playlist", id: 7 })).toEqual({ kind: "playlist", id: 7, folderId: null, index: endIndex, expand: null });
    expect(endStripMove({ kind: "playlist-folder", id: 3 })).toEqual({ kind: "folder", id: 3, parentId: null, index: endIndex, expand: null });
  });
});

describe("Move up and Move down", () => {
  it.each([
    { why: "a playlist up, past its neighbour", id: 3, step: -1 as const, expected: 1 },
    { why: "a playlist down, past its neighbour", id: 3, step: 1 as const, expected: 3 },
    { why: "the first playlist up: nothing", id: 1, step: -1 as const, expected: null },
    { why: "the last playlist down: nothing", id: 5, step: 1 as const, expected: null },
  ])("$why", ({ id, step, expected }) => {
    expect(stepMove(tree, row(tree, id), step)?.index ?? null).toBe(expected);
  });

  it("a playlist in a folder counts the pinned one before it", () => {
    // A holds P6 (pinned, stored 0) and P7 (stored 1); P7 is its folder's only row, so it cannot move.
    const expanded = buildPlaylistTree([folder(1, "A")], [playlist(6, 1, true), playlist(7, 1), playlist(8, 1)], "custom");
    expect(stepMove(expanded, row(expanded, 8), -1)).toEqual({ kind: "playlist", id: 8, folderId: 1, index: 1, expand: null });
    expect(stepMove(expanded, row(expanded, 7), -1)).toBeNull();
  });

  it("a folder moves among the folders of its parent", () => {
    expect(stepMove(tree, folderRow(2), -1)).toEqual({ kind: "folder", id: 2, parentId: null, index: 0, expand: null });
    expect(stepMove(tree, folderRow(2), 1)).toBeNull();
  });
});

describe("the rows' menus", () => {
  const context = (t: PlaylistTree, sort: "custom" | "name", hasFolders: boolean): TreeMenuContext => ({
    tree: t,
    sort,
    hasFolders,
    t: (key) => key,
    on: { rename() {}, newSubfolder() {}, moveTo() {}, move() {}, deleteFolder() {}, play() {}, setPinned() {}, duplicate() {}, editRules() {}, refreshSnapshot() {}, exportFile() {}, remove() {} },
  });
  const ids = (groups: { id: string; disabled?: boolean }[][]) => groups.filter((group) => group.length > 0).map((group) => group.map((item) => (item.disabled ? `(${item.id})` : item.id)));

  it("without folders a playlist's menu offers no Move to", () => {
    const flat = buildPlaylistTree([], [playlist(1), playlist(2)], "custom");
    expect(ids(playlistMenuGroups(context(flat, "custom", false), row(flat, 1), true))).toEqual([["play", "pin"], ["rename", "duplicate"], ["export_file", "export_file_relative"], ["(move_up)", "move_down"], ["delete"]]);
  });

  it("sorted by name, no Move up or down; a pinned playlist offers Unpin", () => {
    const pinned = buildPlaylistTree([folder(1, "A")], [playlist(1, null, true)], "name");
    expect(ids(playlistMenuGroups(context(pinned, "name", true), pinned.pinned[0]!, false))).toEqual([["play", "unpin"], ["rename", "duplicate"], ["export_file", "export_file_relative"], ["move_to"], ["delete"]]);
  });

  it("a folder of depth 3 offers no New subfolder", () => {
    const deep = buildPlaylistTree([folder(1, "A"), folder(2, "B", 1), folder(3, "C", 2)], [], "custom");
    expect(ids(folderMenuGroups(context(deep, "custom", true), findFolderEntry(deep, 3)!))).toEqual([["rename"], ["move_to", "(move_up)", "(move_down)"], ["delete_folder"]]);
    expect(ids(folderMenuGroups(context(deep, "name", true), findFolderEntry(deep, 2)!))).toEqual([["rename", "new_subfolder"], ["move_to"], ["delete_folder"]]);
  });
});

describe("the sidebar's lines", () => {
  const names = (lines: SidebarLine[]) => lines.map((line) => (line.kind === "folder" ? `F:${line.entry.folder.name}` : line.kind === "playlist" ? `${line.group}:${line.entry.playlist.name}` : line.kind === "heading" ? line.text : line.kind));

  it("lists the pinned group, the tree below expanded folders only, an empty folder's note and the end strip", () => {
    const lined = buildPlaylistTree([folder(1, "Shut", null, true), folder(2, "Open"), folder(3, "Bare", 2)], [playlist(1, 1), playlist(2, 2), playlist(3, null, true)], "custom");
    expect(names(sidebarLines(lined))).toEqual(["pinned_heading", "pinned:P3", "all_heading", "F:Shut", "F:Open", "F:Bare", "empty-folder", "playlists:P2", "end"]);
  });

  it("has no headings without pinned playlists, and nothing at all for an empty tree", () => {
    expect(names(sidebarLines(buildPlaylistTree([], [playlist(1)], "custom")))).toEqual(["playlists:P1", "end"]);
    expect(sidebarLines(buildPlaylistTree([], [], "custom"))).toEqual([]);
  });
});
