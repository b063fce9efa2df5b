// What the queue screen and panel do to the queue: remove (with an undo that puts the entries
// back where they were), clear what comes next (with undo), move, shuffle, play now, play next,
// and keep the whole queue as a playlist. Each failing command is presented once, under its own key.
import { useMemo } from "react";

import { playlistActions } from "../collections/playlist-actions";
import { translate } from "../i18n/translate";
import type { EntryId, PlaylistDto, PlaySource, QueueEntryDto, QueueState } from "../ipc/generated/wire-types";
import { playerApi } from "../ipc/player-api";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { withUndoToast } from "../ipc/undo-toast";
import { playNextTarget, upcomingCount } from "./queue-rows";
import { queueSelectionStore, type QueueSelectionStore } from "./queue-selection-store";
import { restoringMoves, type RemovedEntry } from "./queue-undo";

const key = (name: string) => `screens.queue.${name}`;

/** The source the undo re-adds entries with: a plain list of tracks. */
const readdSource: PlaySource = { kind: "tracks", id: null, label: "" };

export interface QueueView {
  entries: readonly QueueEntryDto[];
  currentIndex: number;
}

export type QueueCommands = Pick<typeof playerApi, "removeFromQueue" | "addToQueue" | "getQueueState" | "moveInQueue" | "clearQueue" | "shuffleUpcoming">;

export interface QueueActionDeps {
  api?: QueueCommands;
  /** The queue as the page holds it now. */
  queue?: () => QueueView;
  /** Takes a state the actions read, as every snapshot is taken. */
  syncQueue?: (state: QueueState) => void;
  jump?: (entryId: EntryId) => Promise<void>;
  selection?: QueueSelectionStore;
  /** Makes a playlist of the ids (the playlist actions' create, which reports its own failure). */
  createPlaylist?: (name: string, trackIds: readonly number[]) => Promise<PlaylistDto | null>;
}

export interface QueueActions {
  removeEntries: (entryIds: readonly EntryId[]) => Promise<void>;
  clearUpNext: () => Promise<void>;
  moveEntry: (entryId: EntryId, toIndex: number) => Promise<boolean>;
  shuffleUpNext: () => Promise<void>;
  playNow: (entryId: EntryId) => Promise<void>;
  playNext: (entryId: EntryId) => Promise<void>;
  /** Every entry's track, history and current included, in queue order; null when none was made. */
  saveAsPlaylist: (name: string) => Promise<PlaylistDto | null>;
}

export function createQueueActions({
  api = playerApi,
  queue = () => playerStore.getState(),
  syncQueue = (state) => playerStore.getState().syncQueue(state),
  jump = (entryId) => playerStore.getState().jumpToQueueEntry(entryId),
  selection = queueSelectionStore,
  createPlaylist = (name, trackIds) => playlistActions.create(name, trackIds),
}: QueueActionDeps = {}): QueueActions {
  const undoRemoval = async (removed: readonly RemovedEntry[]) => {
    const before = new Set(queue().entries.map((entry) => entry.entryId));
    await api.addToQueue(
      removed.map((entry) => entry.trackId),
      "end",
      readdSource,
    );
    const state = await api.getQueueState();
    syncQueue(state);
    for (const move of restoringMoves(removed, before, state.entries ?? [])) await api.moveInQueue(move.entryId, move.toIndex);
  };

  const moveEntry = async (entryId: EntryId, toIndex: number) => {
    try {
      await api.moveInQueue(entryId, toIndex);
      return true;
    } catch (error) {
      presentError(error, { key: key("failed_move") });
      return false;
    }
  };

  return {
    removeEntries: async (entryIds) => {
      const { entries, currentIndex } = queue();
      const wanted = new Set(entryIds);
      const removed: RemovedEntry[] = [];
      entries.forEach((entry, index) => {
        if (index !== currentIndex && wanted.has(entry.entryId)) removed.push({ entryId: entry.entryId, trackId: entry.trackId, index });
      });
      if (removed.length === 0) return;
      try {
        await withUndoToast(
          () => api.removeFromQueue(removed.map((entry) => entry.entryId)),
          () => undoRemoval(removed),
          { message: translate(key("removed"), { count: removed.length }), undoLabel: translate(key("undo")), revertFailedKey: key("failed_undo") },
        );
        selection.clear();
      } catch (error) {
        presentError(error, { key: key("failed_remove") });
      }
    },

    clearUpNext: async () => {
      const { entries, currentIndex } = queue();
      const count = upcomingCount(entries.length, currentIndex);
      if (count === 0) return;
      const cleared = entries.slice(currentIndex + 1);
      const nextUp = cleared.filter((entry) => entry.nextUp).map((entry) => entry.trackId);
      const rest = cleared.filter((entry) => !entry.nextUp).map((entry) => entry.trackId);
      try {
        await withUndoToast(
          () => api.clearQueue(true),
          async () => {
            if (nextUp.length > 0) await api.addToQueue(nextUp, "next", readdSource);
            if (rest.length > 0) await api.addToQueue(rest, "end", readdSource);
          },
          { message: translate(key("cleared"), { count }), undoLabel: translate(key("undo")), revertFailedKey: key("failed_undo") },
        );
      } catch (error) {
        presentError(error, { key: key("failed_clear") });
      }
    },

    moveEntry,

    shuffleUpNext: async () => {
      try {
        await api.shuffleUpcoming();
      } catch (error) {
        presentError(error, { key: key("failed_shuffle") });
      }
    },

    playNow: (entryId) => jump(entryId),

    playNext: async (entryId) => {
      const { entries, currentIndex } = queue();
      const index = entries.findIndex((entry) => entry.entryId === entryId);
      if (index < 0) return;
      const target = playNextTarget(index, currentIndex);
      if (target !== null) await moveEntry(entryId, target);
    },

    saveAsPlaylist: async (name) => {
      const trackIds = queue().entries.map((entry) => entry.trackId);
      if (trackIds.length === 0) return null;
      return createPlaylist(name, trackIds);
    },
  };
}

/** The page's queue actions. */
export function useQueueActions(): QueueActions {
  return useMemo(() => createQueueActions(), []);
}
