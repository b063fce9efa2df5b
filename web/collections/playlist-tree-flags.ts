// A folder opened or closed changes only its record's `collapsed` flag, which the tree's shape,
// order, counts and stored places never read: the tree drawn before takes the new records in
// place of a rebuild over every playlist, and every entry above no changed folder stays the
// object it was.
import type { PlaylistFolderDto } from "../ipc/generated/wire-types";
import type { PlaylistTree, PlaylistTreeEntry } from "./playlist-tree";

/** True when the two records differ in nothing but `collapsed`. */
function sameButFlag(a: PlaylistFolderDto, b: PlaylistFolderDto): boolean {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) {
    if (key !== "collapsed" && a[key as keyof PlaylistFolderDto] !== b[key as keyof PlaylistFolderDto]) return false;
  }
  return true;
}

/**
 * `tree` (built from `before`, or kept from such a build) with the folder records of `after`,
 * when `after` is `before` with only open flags changed; null otherwise (the caller builds
 * anew). The result equals the tree built from `after` field for field.
 */
export function withFolderFlags(tree: PlaylistTree, before: readonly PlaylistFolderDto[], after: readonly PlaylistFolderDto[]): PlaylistTree | null {
  if (before.length !== after.length) return null;
  const changed = new Map<number, PlaylistFolderDto>();
  for (let at = 0; at < after.length; at++) {
    const was = before[at]!;
    const now = after[at]!;
    if (was === now) continue;
    if (!sameButFlag(was, now)) return null;
    changed.set(now.id, now);
  }
  if (changed.size === 0) return tree;
  // A folder entry whose record is neither the one `before` held nor a changed one means the tree
  // was not built from `before`: rebuilt then.
  const known = new Map(before.map((folder) => [folder.id, folder]));
  let stale = false;
  const level = (entries: PlaylistTreeEntry[]): PlaylistTreeEntry[] => {
    let same = true;
    const next = entries.map((entry) => {
      if (entry.kind !== "folder") return entry;
      const children = level(entry.children);
      const record = changed.get(entry.folder.id) ?? entry.folder;
      if (known.get(entry.folder.id) !== entry.folder) stale = true;
      if (children === entry.children && record === entry.folder) return entry;
      same = false;
      return { ...entry, folder: record, children };
    });
    return same ? entries : next;
  };
  const entries = level(tree.entries);
  if (stale) return null;
  return entries === tree.entries ? tree : { ...tree, entries };
}
