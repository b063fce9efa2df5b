// What a drop on a row of the playlist tree, or a "Move up" / "Move down", asks of the core: one
// move command (or nothing), with the index counted among all siblings in stored order.
import type { PlaylistSort } from "../ipc/generated/wire-types";
import type { DropEdge } from "../ui/drop-edge";
import { endIndex, targetIndexFor, type PlaylistTree, type PlaylistTreeEntry, type PlaylistTreeFolder, type PlaylistTreePlaylist } from "./playlist-tree";

export type TreeMove =
  | { kind: "playlist"; id: number; folderId: number | null; index: number; expand: number | null }
  | { kind: "folder"; id: number; parentId: number | null; index: number; expand: number | null };

export type TreeDragged = { kind: "playlist" | "playlist-folder"; id: number };

const reorders = (sort: PlaylistSort) => sort === "custom";

/** The edges a folder row offers to the dragged kind. */
export function folderRowEdges(sort: PlaylistSort, kind: string): DropEdge[] {
  if (kind === "playlist-folder" && reorders(sort)) return ["before", "into", "after"];
  return ["into"];
}

/** The playlist row takes playlists (before or after) only in the stored order and when not pinned. */
export const playlistRowTakesPlaylists = (sort: PlaylistSort, pinned: boolean) => reorders(sort) && !pinned;

const expandIfCollapsed = (row: PlaylistTreeFolder) => (row.folder.collapsed ? row.folder.id : null);

/** A drop on a folder row. */
export function folderRowMove(tree: PlaylistTree, row: PlaylistTreeFolder, dragged: TreeDragged, edge: DropEdge | null, sort: PlaylistSort): TreeMove | null {
  if (edge === null) return null;
  if (dragged.kind === "playlist") {
    if (edge !== "into") return null;
    return { kind: "playlist", id: dragged.id, folderId: row.folder.id, index: endIndex, expand: expandIfCollapsed(row) };
  }
  if (dragged.id === row.folder.id || !folderRowEdges(sort, dragged.kind).includes(edge)) return null;
  if (edge === "into") return { kind: "folder", id: dragged.id, parentId: row.folder.id, index: endIndex, expand: expandIfCollapsed(row) };
  const place = tree.folderPlaces.get(dragged.id);
  const current = place && place.parentId === row.parentId ? place.storedIndex : null;
  return { kind: "folder", id: dragged.id, parentId: row.parentId, index: targetIndexFor(row.storedIndex, edge, current), expand: null };
}

/** A playlist dropped before or after a playlist row. */
export function playlistRowMove(tree: PlaylistTree, row: PlaylistTreePlaylist, draggedId: number, edge: DropEdge | null): TreeMove | null {
  if (edge === null || edge === "into" || draggedId === row.playlist.id) return null;
  const place = tree.playlistPlaces.get(draggedId);
  const current = place && place.parentId === row.parentId ? place.storedIndex : null;
  return { kind: "playlist", id: draggedId, folderId: row.parentId, index: targetIndexFor(row.storedIndex, edge, current), expand: null };
}

/** The strip below the tree: to the top level, after everything. */
export function endStripMove(dragged: TreeDragged): TreeMove {
  return dragged.kind === "playlist"
    ? { kind: "playlist", id: dragged.id, folderId: null, index: endIndex, expand: null }
    : { kind: "folder", id: dragged.id, parentId: null, index: endIndex, expand: null };
}

/** The entries shown beside `entry` at its level (folders with folders, unpinned playlists with playlists). */
export function levelSiblings(tree: PlaylistTree, entry: PlaylistTreeEntry): PlaylistTreeEntry[] {
  const parentId = entry.parentId;
  const level = parentId === null ? tree.entries : (findIn(tree.entries, parentId)?.children ?? []);
  return level.filter((other) => other.kind === entry.kind);
}

function findIn(entries: readonly PlaylistTreeEntry[], folderId: number): PlaylistTreeFolder | undefined {
  for (const entry of entries) {
    if (entry.kind !== "folder") continue;
    if (entry.folder.id === folderId) return entry;
    const found = findIn(entry.children, folderId);
    if (found) return found;
  }
  return undefined;
}

const idOf = (entry: PlaylistTreeEntry) => (entry.kind === "folder" ? entry.folder.id : entry.playlist.id);

/** "Move up" (-1) or "Move down" (+1) among the shown siblings; null when there is no such sibling. */
export function stepMove(tree: PlaylistTree, entry: PlaylistTreeEntry, step: -1 | 1): TreeMove | null {
  const siblings = levelSiblings(tree, entry);
  const at = siblings.findIndex((other) => idOf(other) === idOf(entry));
  const neighbour = at < 0 ? undefined : siblings[at + step];
  if (!neighbour) return null;
  const index = targetIndexFor(neighbour.storedIndex, step < 0 ? "before" : "after", entry.storedIndex);
  return entry.kind === "folder"
    ? { kind: "folder", id: entry.folder.id, parentId: entry.parentId, index, expand: null }
    : { kind: "playlist", id: entry.playlist.id, folderId: entry.parentId, index, expand: null };
}
