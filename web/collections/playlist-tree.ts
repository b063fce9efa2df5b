// The playlist tree that the sidebar and the playlists screen both draw: built in one pure pass
// from the two lists, so the two views never disagree. Stored indexes are the positions the
// move commands count in (list order, pinned playlists included), not the positions shown.
import { foldText } from "../i18n/fold-text";
import type { Language } from "../i18n/languages";
import type { PlaylistDto, PlaylistFolderDto, PlaylistSort } from "../ipc/generated/wire-types";
import type { DropEdge } from "../ui/drop-edge";

export interface PlaylistTreePlaylist {
  kind: "playlist";
  playlist: PlaylistDto;
  /** 1 at the top level. */
  depth: number;
  parentId: number | null;
  /** Position among the playlists of its folder in list order, pinned ones included. */
  storedIndex: number;
  siblingCount: number;
}

export interface PlaylistTreeFolder {
  kind: "folder";
  folder: PlaylistFolderDto;
  depth: number;
  parentId: number | null;
  /** Position among the folders of its parent in list order. */
  storedIndex: number;
  siblingCount: number;
  children: PlaylistTreeEntry[];
  /** Every playlist below it, pinned ones included. */
  playlistCount: number;
}

export type PlaylistTreeEntry = PlaylistTreePlaylist | PlaylistTreeFolder;

/** Where an item stands in the stored lists: its parent (missing ones read as the top level) and index. */
export interface StoredPlace {
  parentId: number | null;
  storedIndex: number;
}

export interface PlaylistTree {
  pinned: PlaylistTreePlaylist[];
  entries: PlaylistTreeEntry[];
  playlistPlaces: ReadonlyMap<number, StoredPlace>;
  folderPlaces: ReadonlyMap<number, StoredPlace>;
}

/** The three orders of the sidebar and the screen, as their menus list them. */
export const playlistSortChoices: readonly PlaylistSort[] = ["custom", "name", "recent"];

/** The index the move commands take for "after every sibling". */
export const endIndex = 1_000_000;
/** Folders nest this deep at most. */
export const maxFolderDepth = 3;
/** Children are built only for entries above this depth. */
const childDepthLimit = 4;
/** The screen's folder path gives up beyond this many folders. */
export const maxFolderPath = 17;

const collators = new Map<string, Intl.Collator>();

/** The name order of the interface language: numeric, case and accents ignored. One per language. */
export function playlistCollator(language: string): Intl.Collator {
  let collator = collators.get(language);
  if (!collator) {
    collator = new Intl.Collator(language, { numeric: true, sensitivity: "base" });
    collators.set(language, collator);
  }
  return collator;
}

const storedParent = (id: number | null, known: ReadonlySet<number>) => (id !== null && known.has(id) ? id : null);

function numberPerParent<T>(items: readonly T[], parentOf: (item: T) => number | null, idOf: (item: T) => number) {
  const places = new Map<number, StoredPlace>();
  const counts = new Map<number | null, number>();
  for (const item of items) {
    const parentId = parentOf(item);
    const storedIndex = counts.get(parentId) ?? 0;
    counts.set(parentId, storedIndex + 1);
    places.set(idOf(item), { parentId, storedIndex });
  }
  return { places, counts };
}

function groupBy<T>(items: readonly T[], keyOf: (item: T) => number | null): Map<number | null, T[]> {
  const groups = new Map<number | null, T[]>();
  for (const item of items) {
    const key = keyOf(item);
    const group = groups.get(key);
    if (group) group.push(item);
    else groups.set(key, [item]);
  }
  return groups;
}

export function buildPlaylistTree(
  folders: readonly PlaylistFolderDto[],
  playlists: readonly PlaylistDto[],
  sort: PlaylistSort,
  language: Language | string = "en",
): PlaylistTree {
  const known = new Set(folders.map((folder) => folder.id));
  const folderNumbers = numberPerParent(folders, (folder) => storedParent(folder.parentId, known), (folder) => folder.id);
  const playlistNumbers = numberPerParent(playlists, (playlist) => storedParent(playlist.folderId, known), (playlist) => playlist.id);
  const folderPlaces = folderNumbers.places;
  const playlistPlaces = playlistNumbers.places;
  // The collator only for an order by name: the first one a page makes costs milliseconds, and
  // the custom order compares no names.
  const collator = sort === "custom" ? null : playlistCollator(language);
  const byName = (a: { name: string; id: number }, b: { name: string; id: number }) => collator!.compare(a.name, b.name) || a.id - b.id;
  const playlistOrder =
    sort === "name"
      ? (a: PlaylistDto, b: PlaylistDto) => byName(a, b)
      : sort === "recent"
        ? (a: PlaylistDto, b: PlaylistDto) => b.updatedAt - a.updatedAt || a.id - b.id
        : null;
  const folderOrder = sort === "custom" ? null : byName;

  const foldersOf = groupBy(folders, (folder) => folderPlaces.get(folder.id)!.parentId);
  const playlistsOf = groupBy(
    playlists.filter((playlist) => !playlist.pinned),
    (playlist) => playlistPlaces.get(playlist.id)!.parentId,
  );
  const pinnedIn = new Map<number | null, number>();
  for (const playlist of playlists) {
    const parentId = playlistPlaces.get(playlist.id)!.parentId;
    if (playlist.pinned) pinnedIn.set(parentId, (pinnedIn.get(parentId) ?? 0) + 1);
  }

  const playlistEntry = (playlist: PlaylistDto, depth: number): PlaylistTreePlaylist => {
    const place = playlistPlaces.get(playlist.id)!;
    return { kind: "playlist", playlist, depth, parentId: place.parentId, storedIndex: place.storedIndex, siblingCount: playlistNumbers.counts.get(place.parentId) ?? 0 };
  };

  const placed = new Set<number>();
  const level = (parentId: number | null, depth: number): PlaylistTreeEntry[] => {
    const levelFolders = (foldersOf.get(parentId) ?? []).filter((folder) => !placed.has(folder.id));
    for (const folder of levelFolders) placed.add(folder.id);
    const folderEntries = levelFolders.map((folder): PlaylistTreeFolder => {
      const children = depth < childDepthLimit ? level(folder.id, depth + 1) : [];
      const below = children.reduce((sum, child) => sum + (child.kind === "folder" ? child.playlistCount : 1), 0);
      const place = folderPlaces.get(folder.id)!;
      return {
        kind: "folder",
        folder,
        depth,
        parentId,
        storedIndex: place.storedIndex,
        siblingCount: folderNumbers.counts.get(parentId) ?? 0,
        children,
        playlistCount: below + (pinnedIn.get(folder.id) ?? 0),
      };
    });
    if (folderOrder) folderEntries.sort((a, b) => folderOrder(a.folder, b.folder));
    const levelPlaylists = [...(playlistsOf.get(parentId) ?? [])];
    if (playlistOrder) levelPlaylists.sort(playlistOrder);
    return [...folderEntries, ...levelPlaylists.map((playlist) => playlistEntry(playlist, depth))];
  };

  const pinned = playlists.filter((playlist) => playlist.pinned);
  if (playlistOrder) pinned.sort(playlistOrder);
  return { pinned: pinned.map((playlist) => playlistEntry(playlist, 1)), entries: level(null, 1), playlistPlaces, folderPlaces };
}

/**
 * `next` with every entry that equals the one at its place in `previous` (every field, children
 * included) kept as the earlier object, so what is drawn from an unchanged entry is not drawn
 * again when the lists answer anew. The result equals `next` field for field.
 */
export function keepUnchangedEntries(previous: PlaylistTree | null, next: PlaylistTree): PlaylistTree {
  if (!previous) return next;
  const pinned = keepLevel(previous.pinned, next.pinned);
  const entries = keepLevel(previous.entries, next.entries);
  return pinned === next.pinned && entries === next.entries ? next : { ...next, pinned, entries };
}

// The list answers keep an unchanged playlist or folder as the same object, so an entry is
// compared by its record's identity and its numbers; children are kept level by level first.
const samePlace = (a: PlaylistTreeEntry, b: PlaylistTreeEntry) =>
  a.depth === b.depth && a.parentId === b.parentId && a.storedIndex === b.storedIndex && a.siblingCount === b.siblingCount;

function keepEntry<T extends PlaylistTreeEntry>(previous: PlaylistTreeEntry | undefined, next: T): T {
  if (!previous || !samePlace(previous, next)) return next;
  if (next.kind === "playlist") return previous.kind === "playlist" && previous.playlist === next.playlist ? (previous as T) : next;
  if (previous.kind !== "folder") return next;
  const children = keepLevel(previous.children, next.children);
  if (children === previous.children && previous.folder === next.folder && previous.playlistCount === next.playlistCount) return previous as T;
  return children === next.children ? next : { ...next, children };
}

function keepLevel<T extends PlaylistTreeEntry>(previous: readonly PlaylistTreeEntry[], next: T[]): T[] {
  let same = previous.length === next.length;
  const kept = next.map((entry, at) => {
    const entryKept = keepEntry(previous[at], entry);
    if (entryKept !== previous[at]) same = false;
    return entryKept;
  });
  return same ? (previous as T[]) : kept;
}

/** Every playlist once: the pinned ones, then a depth-first walk of the entries. */
export function flattenPlaylistTree(tree: Pick<PlaylistTree, "pinned" | "entries">): PlaylistTreePlaylist[] {
  const out: PlaylistTreePlaylist[] = [...tree.pinned];
  const walk = (entries: readonly PlaylistTreeEntry[]) => {
    for (const entry of entries) {
      if (entry.kind === "folder") walk(entry.children);
      else out.push(entry);
    }
  };
  walk(tree.entries);
  return out;
}

/** The folder's entry, searched depth-first. */
export function findFolderEntry(tree: Pick<PlaylistTree, "entries">, folderId: number): PlaylistTreeFolder | undefined {
  const search = (entries: readonly PlaylistTreeEntry[]): PlaylistTreeFolder | undefined => {
    for (const entry of entries) {
      if (entry.kind !== "folder") continue;
      if (entry.folder.id === folderId) return entry;
      const found = search(entry.children);
      if (found) return found;
    }
    return undefined;
  };
  return search(tree.entries);
}

/** The top level's entries (null) or the folder's; empty when the folder is not in the tree. */
export function folderChildren(tree: Pick<PlaylistTree, "entries">, folderId: number | null): PlaylistTreeEntry[] {
  if (folderId === null) return tree.entries;
  return findFolderEntry(tree, folderId)?.children ?? [];
}

/**
 * The index a move command takes for a drop at `edge` of the target at `targetIndex`; "into"
 * places the item after every sibling. The dragged item's own index (among the same siblings,
 * when known) is left out of the count when it stands before the place.
 */
export function targetIndexFor(targetIndex: number, edge: DropEdge, currentIndex: number | null): number {
  if (edge === "into") return endIndex;
  let index = targetIndex + (edge === "after" ? 1 : 0);
  if (currentIndex !== null && currentIndex < index) index -= 1;
  return index;
}

// Folder helpers over the folder list. Each walk is bounded, so a damaged list with a parent
// loop ends.

/** Every folder below `folderId`. */
export function folderDescendants(folders: readonly PlaylistFolderDto[], folderId: number): Set<number> {
  const found = new Set<number>();
  const queue = [folderId];
  while (queue.length > 0) {
    const parent = queue.shift()!;
    for (const folder of folders) {
      if (folder.parentId === parent && folder.id !== folderId && !found.has(folder.id)) {
        found.add(folder.id);
        queue.push(folder.id);
      }
    }
  }
  return found;
}

/** 1 for a folder without subfolders, one more per level below it. */
export function folderSubtreeHeight(folders: readonly PlaylistFolderDto[], folderId: number): number {
  const seen = new Set([folderId]);
  let height = 1;
  let frontier = [folderId];
  for (;;) {
    const next = folders.filter((folder) => folder.parentId !== null && frontier.includes(folder.parentId) && !seen.has(folder.id));
    if (next.length === 0) return height;
    for (const folder of next) seen.add(folder.id);
    frontier = next.map((folder) => folder.id);
    height += 1;
  }
}

const depthSteps = 5;

/** 1 for a top-level folder; the count stops after 5 steps. */
export function folderDepth(folders: readonly PlaylistFolderDto[], folderId: number): number {
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  let depth = 1;
  for (let parent = byId.get(folderId)?.parentId ?? null; parent !== null && byId.has(parent) && depth < depthSteps; depth++) {
    parent = byId.get(parent)!.parentId;
  }
  return depth;
}

/** Every folder in a depth-first walk (children in list order), each with its depth. */
export function walkFolders(folders: readonly PlaylistFolderDto[]): { folder: PlaylistFolderDto; depth: number }[] {
  const known = new Set(folders.map((folder) => folder.id));
  const out: { folder: PlaylistFolderDto; depth: number }[] = [];
  const placed = new Set<number>();
  const visit = (parentId: number | null, depth: number) => {
    for (const folder of folders) {
      if (storedParent(folder.parentId, known) !== parentId || placed.has(folder.id)) continue;
      placed.add(folder.id);
      out.push({ folder, depth });
      if (depth < childDepthLimit) visit(folder.id, depth + 1);
    }
  };
  visit(null, 1);
  return out;
}

/** What the move dialog leaves out for a folder: itself, its descendants, and every folder that
 * would nest it too deep. Nothing for a playlist. */
export function moveExclusions(folders: readonly PlaylistFolderDto[], subject: { kind: "playlist" | "folder"; id: number }): Set<number> {
  if (subject.kind === "playlist") return new Set();
  const excluded = folderDescendants(folders, subject.id);
  excluded.add(subject.id);
  const height = folderSubtreeHeight(folders, subject.id);
  for (const folder of folders) if (folderDepth(folders, folder.id) + height > maxFolderDepth) excluded.add(folder.id);
  return excluded;
}

export interface MoveOption {
  /** Null: the top level. */
  folderId: number | null;
  name: string | null;
  depth: number;
  current: boolean;
}

/** The move dialog's places: the top level, then the folders in a depth-first walk, without the excluded ones. */
export function moveOptions(folders: readonly PlaylistFolderDto[], excluded: ReadonlySet<number>, currentFolderId: number | null): MoveOption[] {
  return [
    { folderId: null, name: null, depth: 1, current: currentFolderId === null },
    ...walkFolders(folders)
      .filter(({ folder }) => !excluded.has(folder.id))
      .map(({ folder, depth }) => ({ folderId: folder.id, name: folder.name, depth, current: folder.id === currentFolderId })),
  ];
}

/** The folders from the top down to `folderId`; null when one on the way is missing or the path is too long. */
export function folderPath(folders: readonly PlaylistFolderDto[], folderId: number): PlaylistFolderDto[] | null {
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  const path: PlaylistFolderDto[] = [];
  for (let at: number | null = folderId; at !== null; ) {
    const folder = byId.get(at);
    if (!folder || path.length === maxFolderPath) return null;
    path.unshift(folder);
    at = folder.parentId;
  }
  return path;
}

/** A name or query as the filter compares it: folded, lower-cased in the language, trimmed. */
export function playlistMatchText(text: string, language: string = "en"): string {
  return foldText(text).toLocaleLowerCase(language).trim();
}

export type PlaylistScreenEntry = PlaylistTreeEntry;

/** Every playlist in the order a query lists them (pinned first, then the tree's walk), each
 * with the text its name is matched by: made once per tree, not once per query. */
export interface PlaylistMatchIndex {
  entries: readonly PlaylistTreePlaylist[];
  texts: readonly string[];
}

export function playlistMatchIndex(tree: Pick<PlaylistTree, "pinned" | "entries">, language: string = "en"): PlaylistMatchIndex {
  const entries = flattenPlaylistTree(tree);
  return { entries, texts: entries.map((entry) => playlistMatchText(entry.playlist.name, language)) };
}

/**
 * The screen's entries: with a query, every playlist whose name holds it (pinned first, tree
 * order, the folder ignored); else at the top level the pinned playlists and the level's
 * entries, inside a folder its folders and unpinned playlists. `index` is the tree's match index
 * in `language`, when the caller holds it.
 */
export function playlistScreenEntries(
  tree: PlaylistTree,
  folderId: number | null,
  query: string,
  language: string = "en",
  index?: PlaylistMatchIndex,
): PlaylistScreenEntry[] {
  const wanted = playlistMatchText(query, language);
  if (wanted !== "") {
    const { entries, texts } = index ?? playlistMatchIndex(tree, language);
    return entries.filter((_, at) => texts[at]!.includes(wanted));
  }
  if (folderId === null) return [...tree.pinned, ...tree.entries];
  return folderChildren(tree, folderId);
}
