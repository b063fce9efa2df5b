// The user's playlists and playlist folders for the fake core. The playlist commands answer from
// them as the core does, with its refusals (a bad name, the limits of 1,000 playlists and 200
// folders, folders three deep, an unknown playlist or folder), keep a deleted playlist for
// `playlist_restore`, and announce every change with `collections:changed` {scope: "playlists"}.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import { generatedTrackRow } from "./track-library";
import type { PlaylistImportPreviewDto, SmartRules } from "../../ipc/generated/wire-types";

export interface FakePlaylistItem {
  itemId: number;
  trackId: number;
  addedAt: number;
}

export interface FakePlaylist {
  id: number;
  name: string;
  description: string | null;
  smart: boolean;
  snapshot: boolean;
  folderId: number | null;
  pinned: boolean;
  items: FakePlaylistItem[];
  /** A smart playlist's rules; an empty document when a scene gives none. */
  rules?: SmartRules;
  createdAt: number;
  updatedAt: number;
  deleted: boolean;
}

export interface FakePlaylistFolder {
  id: number;
  name: string;
  parentId: number | null;
  collapsed: boolean;
}

export interface FakePlaylists {
  /** In stored (sidebar) order, deleted ones included. */
  list: FakePlaylist[];
  /** Ordered by parent, then position. */
  folders: FakePlaylistFolder[];
  nextId: number;
  nextFolderId: number;
  nextItemId: number;
  /** The last change's time: each change is later than the one before, even on a paused clock. */
  lastChange: number;
  files: FakePlaylistFiles;
}

/** A file as the open dialog's answer reads it: the preview without its token, and the ids it matched, in order. */
export interface ScriptedImport {
  preview: Omit<PlaylistImportPreviewDto, "token">;
  trackIds: number[];
}

/**
 * The playlist file steps. The open dialog is a queue of answers: each `playlist_import_open`
 * takes the next one (a file, kept waiting under a new token that replaces the last, or null:
 * cancelled) and cancels when none is left. `playlist_import_confirm` with any other token than
 * the waiting one answers PLAYLIST_IMPORT_NOTHING_PENDING. Each discard records the token that
 * was waiting (null: none). The save dialog saves unless an answer is queued.
 */
export interface FakePlaylistFiles {
  openDialog: (ScriptedImport | null)[];
  saveDialog: boolean[];
  nextToken: number;
  pending: { token: number; trackIds: number[]; unmatched: number } | null;
  discards: (number | null)[];
}

/** A file of `total` entries (the matched ones plus the unmatched total), with `changes` over an empty one. */
export function scriptedImport(changes: Partial<ScriptedImport["preview"]> = {}, trackIds: number[] = []): ScriptedImport {
  const preview: ScriptedImport["preview"] = {
    suggestedName: "Imported",
    legacyEncoding: false,
    total: 0,
    byPath: 0,
    byKey: 0,
    byTail: 0,
    byTags: 0,
    unmatched: [],
    unmatchedTotal: 0,
    skippedLines: 0,
    truncated: 0,
    ...changes,
  };
  if (changes.total === undefined) preview.total = preview.byPath + preview.byKey + preview.byTail + preview.byTags + preview.unmatchedTotal;
  return { preview, trackIds };
}

export function emptyPlaylists(): FakePlaylists {
  return {
    list: [],
    folders: [],
    nextId: 1,
    nextFolderId: 1,
    nextItemId: 1,
    lastChange: 0,
    files: { openDialog: [], saveDialog: [], nextToken: 1, pending: null, discards: [] },
  };
}

export const fakePlaylistLimit = 1000;
const folderLimit = 200;
const folderDepthLimit = 3;
const nameLimit = 100;
const addLimit = 50_000;
const windowLimit = 500;
const offsetLimit = 10_000_000;

const invalid = (message: string) => commandError("IPC_INVALID_ARGUMENT", message);
const notFound = () => commandError("PLAYLIST_NOT_FOUND", "playlist not found");
const folderNotFound = () => commandError("PLAYLIST_FOLDER_NOT_FOUND", "playlist folder not found");

function changeTime(playlists: FakePlaylists): number {
  playlists.lastChange = Math.max(Date.now(), playlists.lastChange + 1);
  return playlists.lastChange;
}

function announce(s: FakeState): void {
  s.outbox.push({ event: "collections:changed", payload: { scope: "playlists" } });
}

export interface FakePlaylistSeed {
  name: string;
  trackIds?: readonly number[];
  smart?: boolean;
  snapshot?: boolean;
  folderId?: number | null;
  pinned?: boolean;
  updatedAt?: number;
}

/** Adds a playlist as a scene sets one up; gives its id. */
export function addFakePlaylist(playlists: FakePlaylists, seed: FakePlaylistSeed): number {
  const id = playlists.nextId++;
  const at = seed.updatedAt ?? changeTime(playlists);
  playlists.list.push({
    id,
    name: seed.name,
    description: null,
    smart: seed.smart ?? false,
    snapshot: seed.snapshot ?? false,
    folderId: seed.folderId ?? null,
    pinned: seed.pinned ?? false,
    items: (seed.trackIds ?? []).map((trackId) => ({ itemId: playlists.nextItemId++, trackId, addedAt: at })),
    createdAt: at,
    updatedAt: at,
    deleted: false,
  });
  return id;
}

/** Adds a folder as a scene sets one up; gives its id. */
export function addFakePlaylistFolder(playlists: FakePlaylists, name: string, parentId: number | null = null): number {
  const id = playlists.nextFolderId++;
  playlists.folders.push({ id, name, parentId, collapsed: false });
  return id;
}

function toDto(s: FakeState, playlist: FakePlaylist) {
  const rows = playlist.items.map((item) => generatedTrackRow(s.trackLibrary, item.trackId));
  const covers = [...new Set(rows.map((row) => row.coverHash).filter((hash) => hash !== ""))].slice(0, 4);
  return {
    id: playlist.id,
    name: playlist.name,
    description: playlist.description,
    smart: playlist.smart,
    snapshot: playlist.snapshot,
    folderId: playlist.folderId,
    pinned: playlist.pinned,
    trackCount: playlist.items.length,
    unavailableCount: 0,
    durationMs: rows.reduce((sum, row) => sum + row.durationMs, 0),
    coverHashes: covers,
    createdAt: playlist.createdAt,
    updatedAt: playlist.updatedAt,
  };
}

function checkId(id: unknown): number {
  if (typeof id !== "number" || !Number.isInteger(id) || id < 1) throw invalid("invalid id");
  return id;
}

// A name of 1 to 100 characters, without control characters, and not only spaces.
function checkName(name: unknown): string {
  if (typeof name !== "string" || name.trim() === "" || [...name].length > nameLimit || /\p{Cc}/u.test(name)) throw invalid("invalid name");
  return name;
}

function idList(value: unknown, limit = addLimit): number[] {
  if (!Array.isArray(value) || value.length > limit || value.some((id) => !Number.isInteger(id))) throw invalid("invalid id list");
  return value as number[];
}

function checkWindow(offset: unknown, limit: unknown, most: number): [number, number] {
  if (typeof offset !== "number" || !Number.isInteger(offset) || offset < 0 || offset > offsetLimit) throw invalid("invalid offset");
  if (typeof limit !== "number" || !Number.isInteger(limit) || limit < 0 || limit > most) throw invalid("invalid limit");
  return [offset, limit];
}

function findPlaylist(s: FakeState, id: unknown): FakePlaylist {
  const wanted = checkId(id);
  const playlist = s.playlists.list.find((known) => known.id === wanted && !known.deleted);
  if (!playlist) throw notFound();
  return playlist;
}

function findFolder(s: FakeState, id: unknown): FakePlaylistFolder {
  const wanted = checkId(id);
  const folder = s.playlists.folders.find((known) => known.id === wanted);
  if (!folder) throw folderNotFound();
  return folder;
}

const live = (s: FakeState) => s.playlists.list.filter((playlist) => !playlist.deleted);
const known = (s: FakeState, trackId: number) => trackId > 0 && trackId <= s.trackLibrary.count;

function folderDepth(s: FakeState, id: number | null): number {
  let depth = 0;
  for (let at = id; at !== null && depth <= folderDepthLimit + 2; depth++) at = s.playlists.folders.find((f) => f.id === at)?.parentId ?? null;
  return depth;
}

/** 1 for a folder without subfolders, one more per level below it. */
function subtreeHeight(s: FakeState, id: number): number {
  const children = s.playlists.folders.filter((folder) => folder.parentId === id);
  return 1 + Math.max(0, ...children.map((child) => subtreeHeight(s, child.id)));
}

function isWithin(s: FakeState, id: number | null, ancestor: number): boolean {
  for (let at = id, steps = 0; at !== null && steps < 10; steps++) {
    if (at === ancestor) return true;
    at = s.playlists.folders.find((f) => f.id === at)?.parentId ?? null;
  }
  return false;
}

/** Moves `entry` among the entries that `sameLevel` picks, to `index` (past the end: last). */
function placeAt<T>(all: T[], entry: T, sameLevel: (other: T) => boolean, index: number): void {
  all.splice(all.indexOf(entry), 1);
  const siblings = all.filter(sameLevel);
  const before = siblings[index];
  const at = before === undefined ? (siblings.length > 0 ? all.indexOf(siblings[siblings.length - 1]!) + 1 : all.length) : all.indexOf(before);
  all.splice(at, 0, entry);
}

/** The document of a smart playlist made without rules. */
export const emptySmartRules = (): SmartRules => ({ version: 1, match: "all", rules: [], sort: { by: "artist", dir: "asc", limit: null, live: true } });

function findSmart(s: FakeState, id: unknown): FakePlaylist {
  const playlist = findPlaylist(s, id);
  if (!playlist.smart) throw invalid("not a smart playlist");
  return playlist;
}

const blankToNull = (text: string | null | undefined) => (text === null || text === undefined || text.trim() === "" ? null : text);

function touch(s: FakeState, playlist: FakePlaylist): void {
  playlist.updatedAt = changeTime(s.playlists);
  announce(s);
}

export const playlistHandlers: CommandHandlers = {
  playlist_list: (s) => live(s).map((playlist) => toDto(s, playlist)),
  playlist_get: (s, args) => toDto(s, findPlaylist(s, args.id)),
  playlist_create: (s, args) => {
    const name = checkName(args.name);
    const trackIds = idList(args.trackIds).filter((id) => known(s, id));
    if (live(s).length >= fakePlaylistLimit) throw commandError("PLAYLIST_LIMIT_REACHED", "playlist limit reached");
    const id = addFakePlaylist(s.playlists, { name, trackIds });
    const playlist = findPlaylist(s, id);
    playlist.description = blankToNull(args.description);
    announce(s);
    return toDto(s, playlist);
  },
  playlist_rename: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    playlist.name = checkName(args.name);
    touch(s, playlist);
    return null;
  },
  playlist_set_description: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    playlist.description = blankToNull(args.description);
    touch(s, playlist);
    return null;
  },
  playlist_delete: (s, args) => {
    findPlaylist(s, args.id).deleted = true;
    announce(s);
    return null;
  },
  playlist_restore: (s, args) => {
    const id = checkId(args.id);
    const playlist = s.playlists.list.find((entry) => entry.id === id);
    if (!playlist) throw notFound();
    playlist.deleted = false;
    announce(s);
    return null;
  },
  playlist_duplicate: (s, args) => {
    const source = findPlaylist(s, args.id);
    const name = checkName(args.name);
    if (live(s).length >= fakePlaylistLimit) throw commandError("PLAYLIST_LIMIT_REACHED", "playlist limit reached");
    const id = addFakePlaylist(s.playlists, { name, trackIds: source.items.map((item) => item.trackId), folderId: source.folderId });
    announce(s);
    return toDto(s, findPlaylist(s, id));
  },
  playlist_existing: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const held = new Set(playlist.items.map((item) => item.trackId));
    return [...new Set(idList(args.trackIds))].filter((id) => held.has(id));
  },
  playlist_add_tracks: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const trackIds = idList(args.trackIds);
    const held = new Set(playlist.items.map((item) => item.trackId));
    const seen = new Set<number>();
    const adding: number[] = [];
    let skipped = 0;
    for (const id of trackIds) {
      const repeat = seen.has(id);
      seen.add(id);
      if (!known(s, id) || (args.onDuplicate === "skip" && (held.has(id) || repeat))) skipped += 1;
      else adding.push(id);
    }
    const addedAt = changeTime(s.playlists);
    const items = adding.map((trackId) => ({ itemId: s.playlists.nextItemId++, trackId, addedAt }));
    const at = args.at === null || args.at === undefined ? playlist.items.length : Math.min(args.at, playlist.items.length);
    playlist.items.splice(at, 0, ...items);
    if (items.length > 0) touch(s, playlist);
    return { added: items.length, skipped };
  },
  playlist_remove_items: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const removing = new Set(idList(args.itemIds));
    const before = playlist.items.length;
    playlist.items = playlist.items.filter((item) => !removing.has(item.itemId));
    const removed = before - playlist.items.length;
    if (removed > 0) touch(s, playlist);
    return removed;
  },
  playlist_move_items: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const moving = new Set(idList(args.itemIds));
    const block = playlist.items.filter((item) => moving.has(item.itemId));
    const rest = playlist.items.filter((item) => !moving.has(item.itemId));
    rest.splice(Math.min(args.toIndex, rest.length), 0, ...block);
    playlist.items = rest;
    if (block.length > 0) touch(s, playlist);
    return block.length;
  },
  playlist_items: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const [offset, limit] = checkWindow(args.offset, args.limit, windowLimit);
    const rows = playlist.items
      .slice(offset, offset + limit)
      .map((item) => ({ itemId: item.itemId, addedAt: item.addedAt, track: generatedTrackRow(s.trackLibrary, item.trackId) }));
    return { rows, total: playlist.items.length };
  },
  playlist_track_ids: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const [offset, limit] = checkWindow(args.offset, args.limit, addLimit);
    return playlist.items.slice(offset, offset + limit).map((item) => item.trackId);
  },
  playlist_smart_rules: (s, args) => structuredClone(findSmart(s, args.id).rules ?? emptySmartRules()),
  // The fake matches nothing again: a refresh only marks the snapshot as taken now.
  playlist_smart_refresh: (s, args) => {
    touch(s, findSmart(s, args.id));
    return null;
  },
  playlist_folder_list: (s) => s.playlists.folders.map((folder) => ({ ...folder })),
  playlist_folder_create: (s, args) => {
    const name = checkName(args.name);
    const parentId = args.parentId === null ? null : findFolder(s, args.parentId).id;
    if (folderDepth(s, parentId) + 1 > folderDepthLimit) throw commandError("PLAYLIST_FOLDER_TOO_DEEP", "folders nest three deep at most");
    if (s.playlists.folders.length >= folderLimit) throw commandError("PLAYLIST_FOLDER_LIMIT_REACHED", "folder limit reached");
    const id = addFakePlaylistFolder(s.playlists, name, parentId);
    announce(s);
    return { ...findFolder(s, id) };
  },
  playlist_folder_rename: (s, args) => {
    findFolder(s, args.id).name = checkName(args.name);
    announce(s);
    return null;
  },
  playlist_folder_set_collapsed: (s, args) => {
    findFolder(s, args.id).collapsed = args.collapsed;
    announce(s);
    return null;
  },
  playlist_folder_delete: (s, args) => {
    const folder = findFolder(s, args.id);
    for (const child of s.playlists.folders) if (child.parentId === folder.id) child.parentId = folder.parentId;
    for (const playlist of s.playlists.list) if (playlist.folderId === folder.id) playlist.folderId = folder.parentId;
    s.playlists.folders = s.playlists.folders.filter((entry) => entry !== folder);
    announce(s);
    return null;
  },
  playlist_folder_move: (s, args) => {
    const folder = findFolder(s, args.id);
    const parentId = args.parentId === null ? null : findFolder(s, args.parentId).id;
    if (isWithin(s, parentId, folder.id)) throw commandError("PLAYLIST_FOLDER_INTO_ITSELF", "a folder cannot go into itself");
    if (folderDepth(s, parentId) + subtreeHeight(s, folder.id) > folderDepthLimit) throw commandError("PLAYLIST_FOLDER_TOO_DEEP", "folders nest three deep at most");
    folder.parentId = parentId;
    placeAt(s.playlists.folders, folder, (other) => other.parentId === parentId, args.index);
    announce(s);
    return null;
  },
  playlist_move: (s, args) => {
    const playlist = findPlaylist(s, args.id);
    const folderId = args.folderId === null ? null : findFolder(s, args.folderId).id;
    playlist.folderId = folderId;
    placeAt(s.playlists.list, playlist, (other) => !other.deleted && other.folderId === folderId, args.index);
    announce(s);
    return null;
  },
  playlist_set_pinned: (s, args) => {
    findPlaylist(s, args.id).pinned = args.pinned;
    announce(s);
    return null;
  },
  playlist_import_open: (s) => {
    const files = s.playlists.files;
    const answer = files.openDialog.shift() ?? null;
    if (answer === null) return null;
    const token = files.nextToken++;
    files.pending = { token, trackIds: [...answer.trackIds], unmatched: answer.preview.unmatchedTotal };
    return { ...answer.preview, token };
  },
  playlist_import_confirm: (s, args) => {
    const files = s.playlists.files;
    if (files.pending === null || files.pending.token !== args.token) {
      throw commandError("PLAYLIST_IMPORT_NOTHING_PENDING", "no playlist file is waiting under this token", "warning");
    }
    const name = checkName(args.name);
    if (live(s).length >= fakePlaylistLimit) throw commandError("PLAYLIST_LIMIT_REACHED", "playlist limit reached");
    const pending = files.pending;
    files.pending = null;
    const id = addFakePlaylist(s.playlists, { name, trackIds: pending.trackIds });
    announce(s);
    return { playlist: toDto(s, findPlaylist(s, id)), imported: pending.trackIds.length, unmatched: pending.unmatched };
  },
  playlist_import_discard: (s) => {
    const files = s.playlists.files;
    files.discards.push(files.pending?.token ?? null);
    files.pending = null;
    return null;
  },
  playlist_export: (s, args) => {
    findPlaylist(s, args.id);
    return s.playlists.files.saveDialog.shift() ?? true;
  },
};

/** The playlist's record as `playlist_list` gives it, for the contract's key-set check. */
export function fakePlaylistDto(s: FakeState, id: number) {
  return toDto(s, findPlaylist(s, id));
}
