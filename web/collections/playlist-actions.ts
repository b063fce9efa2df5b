// What the page does to playlists and folders, with the program's feedback: short toasts for what
// was made or added, "Undo" after a delete, and a question before tracks go into a playlist twice.
// Each action reports its failure once (the code's own text, else the action's fallback) and never
// rejects. Actions that change data invalidate the whole `playlists` family when they settle,
// except the optimistic collapse, which does so only after a failure; playing, and an add that
// stopped to ask about duplicates, invalidate nothing.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { translate } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { queryClient as pageQueryClient } from "../ipc/query-client";
import { withUndoToast } from "../ipc/undo-toast";
import { toast } from "../ui/toast-store";
import type { AddResultDto, OnDuplicateDto, PlaylistDto, PlaylistFolderDto, PlaySource } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { playlistPickerStore, type PlaylistPickerStore, type PlaylistRef } from "./playlist-picker-store";
import { playlistKeys } from "./playlist-queries";

export interface PlaylistActions {
  /** The new playlist, or null when it could not be made. */
  create: (name: string, trackIds?: readonly number[]) => Promise<PlaylistDto | null>;
  /** Adds with the duplicate check: asks first when some of the tracks are there already. */
  addTracks: (playlist: PlaylistRef, trackIds: readonly number[]) => Promise<void>;
  /** The answer to the duplicate question. */
  confirmDuplicates: (playlist: PlaylistRef, trackIds: readonly number[], policy: OnDuplicateDto) => Promise<void>;
  rename: (id: number, name: string) => Promise<boolean>;
  /** An empty text clears the description. */
  setDescription: (id: number, text: string) => Promise<boolean>;
  duplicate: (id: number, name: string) => Promise<PlaylistDto | null>;
  /** Deletes at once and offers "Undo". */
  remove: (playlist: PlaylistRef) => Promise<boolean>;
  play: (playlist: PlaylistRef) => Promise<void>;
  createFolder: (name: string, parentId: number | null) => Promise<PlaylistFolderDto | null>;
  renameFolder: (id: number, name: string) => Promise<boolean>;
  deleteFolder: (folder: Pick<PlaylistFolderDto, "id" | "name">) => Promise<void>;
  setFolderCollapsed: (folder: Pick<PlaylistFolderDto, "id">, collapsed: boolean) => Promise<void>;
  moveFolder: (id: number, parentId: number | null, index: number) => Promise<boolean>;
  move: (id: number, folderId: number | null, index: number) => Promise<boolean>;
  setPinned: (playlist: PlaylistRef, pinned: boolean) => Promise<void>;
}

export interface PlaylistActionDeps {
  api?: PlaylistApi;
  picker?: PlaylistPickerStore;
  /** Starts playback of the ids from the first (the player store's, which reports its own failure). */
  playQueue?: (trackIds: readonly number[], startIndex: number, source: PlaySource) => Promise<void>;
}

const key = (name: string) => `components.playlists.${name}`;
const fallback = {
  create: key("failed_create"),
  add: key("failed_add"),
  rename: key("failed_rename"),
  description: "screens.playlist_detail.failed_description",
  duplicate: key("failed_duplicate"),
  remove: key("failed_delete"),
  restore: key("failed_restore"),
  play: key("failed_play"),
  folder: key("failed_folder"),
  move: key("failed_move"),
} as const;

export const confirmationToastMs = 3000;
export const emptyPlaylistToastMs = 2500;
export const undoToastMs = 8000;
/** The most ids one play asks for. */
export const playLimit = 10_000;

type Outcome<T> = { ok: true; value: T } | { ok: false };

export function createPlaylistActions(client: QueryClient, deps: PlaylistActionDeps = {}): PlaylistActions {
  const api = deps.api ?? playlistApi;
  const picker = deps.picker ?? playlistPickerStore;
  const playQueue = deps.playQueue ?? ((ids, start, source) => playerStore.getState().playPlaylist(ids, start, source));
  const invalidate = () => void client.invalidateQueries({ queryKey: playlistKeys.all() });

  const attempt = async <T>(send: () => Promise<T>, failedKey: string): Promise<Outcome<T>> => {
    try {
      return { ok: true, value: await send() };
    } catch (error) {
      presentError(error, { key: failedKey });
      return { ok: false };
    }
  };
  /** `attempt`, then the family refreshed whatever the outcome. */
  const settle = async <T>(send: () => Promise<T>, failedKey: string): Promise<Outcome<T>> => {
    try {
      return await attempt(send, failedKey);
    } finally {
      invalidate();
    }
  };
  const confirmation = (text: string) => void toast(text, { duration: confirmationToastMs });

  const showAdded = (playlist: PlaylistRef, result: AddResultDto) =>
    confirmation(
      result.skipped > 0
        ? translate(key("added_skipped"), { count: result.added, skipped: result.skipped, name: playlist.name })
        : translate(key("added"), { count: result.added, name: playlist.name }),
    );

  const addWith = async (playlist: PlaylistRef, trackIds: readonly number[], policy: OnDuplicateDto) => {
    const result = await settle(() => api.addTracks(playlist.id, trackIds, policy, null), fallback.add);
    if (result.ok) showAdded(playlist, result.value);
  };

  return {
    create: async (name, trackIds = []) => {
      const result = await settle(() => api.create(name, null, trackIds), fallback.create);
      if (!result.ok) return null;
      if (trackIds.length > 0) confirmation(translate(key("created_with"), { count: trackIds.length, name: result.value.name }));
      return result.value;
    },

    addTracks: async (playlist, trackIds) => {
      if (trackIds.length === 0) return;
      const existing = await attempt(() => api.existing(playlist.id, trackIds), fallback.add);
      if (!existing.ok) return;
      if (existing.value.length > 0) {
        picker.getState().askAboutDuplicates({ playlist, trackIds: [...trackIds], present: existing.value.length });
        return;
      }
      await addWith(playlist, trackIds, "add");
    },

    confirmDuplicates: async (playlist, trackIds, policy) => {
      picker.getState().closePrompt();
      await addWith(playlist, trackIds, policy);
    },

    rename: async (id, name) => (await settle(() => api.rename(id, name), fallback.rename)).ok,

    setDescription: async (id, text) => (await settle(() => api.setDescription(id, text.trim() === "" ? null : text), fallback.description)).ok,

    duplicate: async (id, name) => {
      const result = await settle(() => api.duplicate(id, name), fallback.duplicate);
      return result.ok ? result.value : null;
    },

    remove: async (playlist) => {
      const restore = async () => {
        try {
          await api.restore(playlist.id);
        } finally {
          invalidate();
        }
      };
      const result = await settle(
        () =>
          withUndoToast(() => api.remove(playlist.id), restore, {
            message: translate(key("deleted"), { name: playlist.name }),
            undoLabel: translate(key("undo")),
            duration: undoToastMs,
            revertFailedKey: fallback.restore,
          }),
        fallback.remove,
      );
      return result.ok;
    },

    play: async (playlist) => {
      const ids = await attempt(() => api.trackIds(playlist.id, 0, playLimit), fallback.play);
      if (!ids.ok) return;
      if (ids.value.length === 0) {
        toast(translate(key("empty_playlist"), { name: playlist.name }), { duration: emptyPlaylistToastMs });
        return;
      }
      await playQueue(ids.value, 0, { kind: "playlist", id: playlist.id, label: playlist.name });
    },

    createFolder: async (name, parentId) => {
      const result = await settle(() => api.createFolder(name, parentId), fallback.folder);
      return result.ok ? result.value : null;
    },

    renameFolder: async (id, name) => (await settle(() => api.renameFolder(id, name), fallback.folder)).ok,

    deleteFolder: async (folder) => {
      const result = await settle(() => api.deleteFolder(folder.id), fallback.folder);
      if (result.ok) confirmation(translate(key("folder_deleted"), { name: folder.name }));
    },

    setFolderCollapsed: async (folder, collapsed) => {
      // The tree redraws at once; the stored value comes back by a refresh only if the write fails.
      client.setQueryData<PlaylistFolderDto[]>(playlistKeys.folders(), (folders) =>
        folders?.map((entry) => (entry.id === folder.id ? { ...entry, collapsed } : entry)),
      );
      const result = await attempt(() => api.setFolderCollapsed(folder.id, collapsed), fallback.folder);
      if (!result.ok) invalidate();
    },

    moveFolder: async (id, parentId, index) => (await settle(() => api.moveFolder(id, parentId, index), fallback.move)).ok,

    move: async (id, folderId, index) => (await settle(() => api.move(id, folderId, index), fallback.move)).ok,

    setPinned: async (playlist, pinned) => {
      await settle(() => api.setPinned(playlist.id, pinned), fallback.move);
    },
  };
}

/** The actions bound to the page's query cache, for code outside components. */
export const playlistActions = createPlaylistActions(pageQueryClient);

/** The actions bound to the cache of the component's tree. */
export function usePlaylistActions(): PlaylistActions {
  const client = useQueryClient();
  return useMemo(() => (client === pageQueryClient ? playlistActions : createPlaylistActions(client)), [client]);
}
