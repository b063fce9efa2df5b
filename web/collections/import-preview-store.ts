// The playlist file import being shown, or none, and whether a file step runs. In memory only: the core keeps the import
// waiting under the preview's token until it is confirmed or discarded.
import { createStore } from "zustand/vanilla";

import type { PlaylistImportPreviewDto } from "../ipc/generated/wire-types";

interface ImportPreviewState {
  preview: PlaylistImportPreviewDto | null;
  /** A `playlist_import_open` runs: the import entries are disabled. */
  opening: boolean;
  /** A `playlist_export` runs: further exports are ignored. */
  exporting: boolean;
  /** Shows a preview, replacing the one shown. */
  show: (preview: PlaylistImportPreviewDto) => void;
  close: () => void;
}

export const createImportPreviewStore = () =>
  createStore<ImportPreviewState>((set) => ({
    preview: null,
    opening: false,
    exporting: false,
    show: (preview) => set({ preview }),
    close: () => set({ preview: null }),
  }));

export type ImportPreviewStore = ReturnType<typeof createImportPreviewStore>;

export const importPreviewStore: ImportPreviewStore = createImportPreviewStore();
