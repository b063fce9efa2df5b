// The playlist commands, one wrapper each, and the two event feeds the playlist screens follow.
// Optional members are always sent (null, or an empty list), never left out.
import { appEvents, subscribeEvent, type Unsubscribe } from "../ipc/app-events";
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { OnDuplicateDto, SmartRules } from "../ipc/generated/wire-types";

export const playlistApi = {
  list: () => callCommand(core.playlistList()),
  get: (id: number) => callCommand(core.playlistGet(id)),
  create: (name: string, description: string | null = null, trackIds: readonly number[] = []) =>
    callCommand(core.playlistCreate(name, description, [...trackIds])),
  rename: (id: number, name: string) => callCommand(core.playlistRename(id, name)),
  setDescription: (id: number, description: string | null) => callCommand(core.playlistSetDescription(id, description)),
  remove: (id: number) => callCommand(core.playlistDelete(id)),
  restore: (id: number) => callCommand(core.playlistRestore(id)),
  duplicate: (id: number, name: string) => callCommand(core.playlistDuplicate(id, name)),
  /** Which of `trackIds` the playlist already holds. */
  existing: (id: number, trackIds: readonly number[]) => callCommand(core.playlistExisting(id, [...trackIds])),
  /** `at` null appends. */
  addTracks: (id: number, trackIds: readonly number[], onDuplicate: OnDuplicateDto, at: number | null = null) =>
    callCommand(core.playlistAddTracks(id, [...trackIds], at, onDuplicate)),
  removeItems: (id: number, itemIds: readonly number[]) => callCommand(core.playlistRemoveItems(id, [...itemIds])),
  moveItems: (id: number, itemIds: readonly number[], toIndex: number) => callCommand(core.playlistMoveItems(id, [...itemIds], toIndex)),
  items: (id: number, offset: number, limit: number) => callCommand(core.playlistItems(id, offset, limit)),
  trackIds: (id: number, offset: number, limit: number) => callCommand(core.playlistTrackIds(id, offset, limit)),
  folders: () => callCommand(core.playlistFolderList()),
  createFolder: (name: string, parentId: number | null) => callCommand(core.playlistFolderCreate(name, parentId)),
  renameFolder: (id: number, name: string) => callCommand(core.playlistFolderRename(id, name)),
  setFolderCollapsed: (id: number, collapsed: boolean) => callCommand(core.playlistFolderSetCollapsed(id, collapsed)),
  deleteFolder: (id: number) => callCommand(core.playlistFolderDelete(id)),
  moveFolder: (id: number, parentId: number | null, index: number) => callCommand(core.playlistFolderMove(id, parentId, index)),
  move: (id: number, folderId: number | null, index: number) => callCommand(core.playlistMove(id, folderId, index)),
  setPinned: (id: number, pinned: boolean) => callCommand(core.playlistSetPinned(id, pinned)),
  smartPresets: () => callCommand(core.playlistSmartPresets()),
  smartCreate: (name: string, rules: SmartRules, description: string | null = null) => callCommand(core.playlistSmartCreate(name, description, rules)),
  smartRules: (id: number) => callCommand(core.playlistSmartRules(id)),
  smartUpdate: (id: number, rules: SmartRules) => callCommand(core.playlistSmartUpdate(id, rules)),
  smartRefresh: (id: number) => callCommand(core.playlistSmartRefresh(id)),
  smartPreview: (rules: SmartRules, limit: number) => callCommand(core.playlistSmartPreview(rules, limit)),
  importOpen: () => callCommand(core.playlistImportOpen()),
  importDiscard: () => callCommand(core.playlistImportDiscard()),
  importConfirm: (token: number, name: string) => callCommand(core.playlistImportConfirm(token, name)),
  exportFile: (id: number, relative: boolean) => callCommand(core.playlistExport(id, relative)),

  /** What live smart playlists follow: the library changing and a track starting. */
  onLiveSourcesChanged: (handler: () => void): Unsubscribe => {
    const stops = [subscribeEvent(appEvents.libraryChanged, handler), subscribeEvent(appEvents.audioTrackStarted, handler)];
    return () => stops.forEach((stop) => stop());
  },
  onCollectionsChanged: (handler: () => void): Unsubscribe => subscribeEvent(appEvents.collectionsChanged, handler),
};

export type PlaylistApi = typeof playlistApi;
