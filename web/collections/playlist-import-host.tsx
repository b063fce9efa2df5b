// Draws the playlist import dialog while `importPreviewStore` holds a preview; mounted once with
// the page's other always-present hosts. Each token draws a fresh dialog. Every close, an import
// included, has the core forget the waiting import; that step's failure is not reported. A new
// preview that replaces the shown one sends nothing: the core's new import already replaced the
// old one, and a discard then would forget the new one.
import { useStore } from "zustand";

import { uiLog } from "../ipc/ui-log";
import { playlistApi } from "./playlist-api";
import { importPreviewStore } from "./import-preview-store";
import { PlaylistImportDialog } from "./playlist-import-dialog";

export function closeImportPreview(): void {
  if (importPreviewStore.getState().preview === null) return;
  importPreviewStore.getState().close();
  playlistApi.importDiscard().catch((failure: unknown) => uiLog.warn("Discarding a playlist import failed", failure));
}

export function PlaylistImportHost() {
  const preview = useStore(importPreviewStore, (state) => state.preview);
  if (!preview) return null;
  return <PlaylistImportDialog key={preview.token} preview={preview} onClose={closeImportPreview} />;
}
