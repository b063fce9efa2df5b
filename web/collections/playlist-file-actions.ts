// Starting a playlist file import and exporting a playlist. The core does the file work and its
// own dialogs; the page shows what came back. A cancelled file dialog (a null or false answer)
// shows nothing. One export runs at a time: a request while one runs is ignored, not queued.
import { useStore } from "zustand";

import { presentError } from "../ipc/present-error";
import { toast } from "../ui/toast-store";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { importPreviewStore, type ImportPreviewStore } from "./import-preview-store";
import { importKey } from "./playlist-import-summary";
import { translate } from "../i18n/translate";

export const exportedToastMs = 3000;

export interface PlaylistFileDeps {
  api?: Pick<PlaylistApi, "importOpen" | "exportFile">;
  store?: ImportPreviewStore;
}

export interface PlaylistFileActions {
  startImport: () => Promise<void>;
  exportPlaylist: (playlist: { id: number; name: string }, relative: boolean) => Promise<void>;
}

export function createPlaylistFileActions({ api = playlistApi, store = importPreviewStore }: PlaylistFileDeps = {}): PlaylistFileActions {
  // Each open is numbered: only the latest one's answer is shown.
  let opened = 0;
  return {
    startImport: async () => {
      const request = ++opened;
      store.setState({ opening: true });
      try {
        const preview = await api.importOpen();
        // The answer in the page's timeline, for measuring the time to the drawn dialog.
        performance.mark("zuno:import-answer");
        if (preview !== null && request === opened) store.getState().show(preview);
      } catch (error) {
        if (request === opened) presentError(error, { key: importKey("failed_open") });
      } finally {
        if (request === opened) store.setState({ opening: false });
      }
    },
    exportPlaylist: async (playlist, relative) => {
      if (store.getState().exporting) return;
      store.setState({ exporting: true });
      try {
        const saved = await api.exportFile(playlist.id, relative);
        if (saved) toast(translate(importKey("exported"), { name: playlist.name }), { duration: exportedToastMs });
      } catch (error) {
        presentError(error, { key: importKey("failed_export") });
      } finally {
        store.setState({ exporting: false });
      }
    },
  };
}

const pageActions = createPlaylistFileActions();

/** The page's file actions: the same object on every render, following no state. */
export function usePlaylistFileActions(): PlaylistFileActions {
  return pageActions;
}

/** True while an import's file is being opened. Only the import entries follow it, so the screens
 * that hold them are not drawn again when it changes. */
export function useImportOpening(): boolean {
  return useStore(importPreviewStore, (state) => state.opening);
}
