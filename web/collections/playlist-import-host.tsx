// Draws the playlist import dialog while `importPreviewStore` holds a preview; mounted once with
// the page's other always-present hosts. The dialog stays in the page, hidden, from the page's
// first idle moment: WebKit lays its texts out in tens of milliseconds, which an opening would
// otherwise spend between the core's answer and the drawn dialog. Closed, it keeps the last
// preview (an empty one at first); opened on another, it takes the new preview's name and starts
// over. A preview that replaces a shown one draws a fresh dialog. Every close, an import
// included, has the core forget the waiting import; that step's failure is not reported. A new
// preview that replaces the shown one sends nothing: the core's new import already replaced the
// old one, and a discard then would forget the new one.
import { useState } from "react";
import { useStore } from "zustand";

import { uiLog } from "../ipc/ui-log";
import type { PlaylistImportPreviewDto } from "../ipc/generated/wire-types";
import { useKeptOnceIdle } from "../ui/kept-once-idle";
import { playlistApi } from "./playlist-api";
import { importPreviewStore } from "./import-preview-store";
import { PlaylistImportDialog } from "./playlist-import-dialog";

export function closeImportPreview(): void {
  if (importPreviewStore.getState().preview === null) return;
  importPreviewStore.getState().close();
  playlistApi.importDiscard().catch((failure: unknown) => uiLog.warn("Discarding a playlist import failed", failure));
}

/** What the closed dialog is drawn from before any file was opened. */
const noPreview: PlaylistImportPreviewDto = {
  token: 0,
  suggestedName: "",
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
};

interface Shown {
  preview: PlaylistImportPreviewDto;
  open: boolean;
  /** Counts the previews that replaced an open one: each draws a fresh dialog. */
  generation: number;
}

export function PlaylistImportHost() {
  const preview = useStore(importPreviewStore, (state) => state.preview);
  const open = preview !== null;
  const [shown, setShown] = useState<Shown>({ preview: noPreview, open: false, generation: 0 });
  if (open !== shown.open || (preview !== null && preview !== shown.preview)) {
    setShown({ preview: preview ?? shown.preview, open, generation: shown.open && open ? shown.generation + 1 : shown.generation });
  }
  const kept = useKeptOnceIdle(open);
  if (!kept) return null;
  return <PlaylistImportDialog key={shown.generation} preview={preview ?? shown.preview} open={open} onClose={closeImportPreview} />;
}
