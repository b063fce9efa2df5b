// The plain rules of the Folders screen: which folder is shown, the tree's node keys and indents,
// how many subfolders a level lists, and a folder's counts from its level.
import type { FolderLevelDto, RootDto } from "../ipc/generated/wire-types";

export interface FolderSelection {
  root: number;
  /** Below the root, "/"-separated; empty for the root itself. */
  path: string;
}

export interface ShownFolder {
  root: RootDto;
  path: string;
}

/** The text after the last "/" or "\" of a root's path, or the whole path. */
export function rootDisplayName(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, "");
  const cut = Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\"));
  const name = trimmed.slice(cut + 1);
  return name === "" ? path : name;
}

/** The name of the shown folder: its last path segment, or the root's display name. */
export function folderName(root: RootDto, path: string): string {
  if (path === "") return rootDisplayName(root.path);
  return path.slice(path.lastIndexOf("/") + 1);
}

/**
 * The folder the screen shows: the address's selection, or without a root there the last one
 * remembered; a root that no longer exists gives the first root and its top.
 */
export function shownFolder(roots: readonly RootDto[], search: { root?: number; path?: string }, last: FolderSelection | null): ShownFolder | null {
  const first = roots[0];
  if (first === undefined) return null;
  const selection = search.root !== undefined ? { root: search.root, path: search.path ?? "" } : last;
  const root = selection === null ? undefined : roots.find((candidate) => candidate.id === selection.root);
  if (root === undefined || selection === null) return { root: first, path: "" };
  return { root, path: selection.path };
}

/** A tree node's key: the root id, ":" and the path below the root. */
export function nodeKey(rootId: number, relPath: string): string {
  return `${rootId}:${relPath}`;
}

export function childPath(parent: string, name: string): string {
  return parent === "" ? name : `${parent}/${name}`;
}

/** The keys of the root and of every folder above `path` (the folder itself is not one). */
export function ancestorKeys(rootId: number, path: string): string[] {
  const keys = [nodeKey(rootId, "")];
  if (path === "") return keys;
  const segments = path.split("/");
  for (let depth = 1; depth < segments.length; depth++) keys.push(nodeKey(rootId, segments.slice(0, depth).join("/")));
  return keys;
}

/** The left indent of a node of `level` (1 for the roots), in pixels. */
export function treeIndent(level: number): number {
  return (level - 1) * 14 + 8;
}

export const subfolderStep = 200;

export interface ListedSubfolders {
  /** How many of the level's subfolders are drawn. */
  listed: number;
  /** What "Show more" adds: the smaller of the rest and one step; 0 when all are drawn. */
  more: number;
}

/**
 * How many of `total` subfolders a level lists after `presses` of "Show more": one step per
 * press and the first, but always enough to reach the one at `selectedIndex` (-1 for none).
 */
export function listedSubfolders(total: number, presses: number, selectedIndex: number): ListedSubfolders {
  const byPresses = subfolderStep * (presses + 1);
  const listed = Math.min(total, Math.max(byPresses, selectedIndex + 1));
  return { listed, more: Math.min(total - listed, subfolderStep) };
}

/**
 * The name of the subfolder of `parent` on the way to `selected`, or null when `selected` does
 * not lie below `parent`.
 */
export function subfolderOnPath(parent: string, selected: string): string | null {
  if (parent === "") return selected === "" ? null : (selected.split("/")[0] ?? null);
  if (!selected.startsWith(`${parent}/`)) return null;
  return selected.slice(parent.length + 1).split("/")[0] ?? null;
}

export interface FolderCounts {
  /** Songs directly in the folder. */
  direct: number;
  subfolders: number;
  /** Songs in the folder and every folder below it. */
  below: number;
}

export function folderCounts(level: FolderLevelDto): FolderCounts {
  const inSubfolders = level.folders.reduce((sum, folder) => sum + folder.trackCount, 0);
  return { direct: level.directTracks, subfolders: level.folders.length, below: level.directTracks + inSubfolders };
}

/** The segments of the breadcrumb after the root: each with the path it selects. */
export function breadcrumbTrail(path: string): { name: string; path: string }[] {
  if (path === "") return [];
  const segments = path.split("/");
  return segments.map((name, index) => ({ name, path: segments.slice(0, index + 1).join("/") }));
}
