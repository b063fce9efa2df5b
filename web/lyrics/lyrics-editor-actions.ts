// The changes the lyrics editor and the online lyrics dialog make: saving the user's lines,
// deleting them (with an undo that saves the remembered lines back), importing and exporting a
// file, and applying an online record. Each refreshes the lyrics queries when it changed them and
// shows its failure with its own fallback text; the callers decide what happens to the dialog.
import { useMutation, useQueryClient } from "@tanstack/react-query";

import { translate } from "../i18n/translate";
import { invalidateLyrics } from "../ipc/event-effects";
import { presentError } from "../ipc/present-error";
import type { TrackLyrics, UserLyricsLine } from "../ipc/generated/wire-types";
import { error as errorToast, success } from "../ui/toast-store";
import { lyricsApi } from "./lyrics-api";
import { isSyncedKind } from "./lyric-times";

const editorKey = (name: string) => `components.lyrics_editor.${name}`;
const onlineKey = (name: string) => `components.online_lyrics.${name}`;

interface SaveRequest {
  trackId: number;
  lines: readonly UserLyricsLine[];
}

/** Saves the user's lines; "Lyrics saved." is the caller's, as a save before an export says nothing. */
export function useSaveUserLyrics() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: ({ trackId, lines }: SaveRequest) => lyricsApi.saveUser(trackId, lines),
    onSuccess: () => void invalidateLyrics(client),
    onError: (error) => presentError(error, { key: editorKey("save_failed") }),
  });
}

/** The shown lyrics as lines to save back, when they are the user's own. */
export function rememberedUserLines(shown: TrackLyrics | undefined): UserLyricsLine[] | null {
  if (!shown || shown.source !== "user" || shown.lyrics.kind === "none") return null;
  const timed = isSyncedKind(shown.lyrics.kind);
  return shown.lyrics.lines.map((line) => ({ startMs: timed ? (line.startMs ?? null) : null, text: line.text }));
}

interface DeleteRequest {
  trackId: number;
  /** The user's lines to offer back with Undo, or null for no Undo. */
  remembered: readonly UserLyricsLine[] | null;
}

export function useDeleteUserLyrics() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: ({ trackId }: DeleteRequest) => lyricsApi.deleteUser(trackId),
    onSuccess: (_had, { trackId, remembered }) => {
      void invalidateLyrics(client);
      const undo = () => {
        if (!remembered) return;
        lyricsApi.saveUser(trackId, remembered).then(
          () => void invalidateLyrics(client),
          (error: unknown) => presentError(error, { key: editorKey("save_failed") }),
        );
      };
      success(translate(editorKey("deleted")), remembered ? { action: { label: translate(editorKey("undo")), onClick: undo } } : {});
    },
    onError: (error) => presentError(error, { key: editorKey("delete_failed") }),
  });
}

/** Imports a file the core asks for; answers whether one was imported. */
export function useImportInEditor() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: (trackId: number) => lyricsApi.importFile(trackId),
    onSuccess: (imported) => {
      if (!imported) return;
      success(translate(editorKey("imported")));
      void invalidateLyrics(client);
    },
    onError: (error) => presentError(error, { key: editorKey("import_failed") }),
  });
}

export function useExportLyrics() {
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: (trackId: number) => lyricsApi.exportFile(trackId),
    onSuccess: (exported) => {
      if (exported) success(translate(editorKey("exported")));
    },
    onError: (error) => presentError(error, { key: editorKey("export_failed") }),
  });
}

interface ApplyRequest {
  trackId: number;
  lrclibId: number;
}

/** Keeps an online record as the track's online text; answers whether it was kept. */
export function useApplyOnlineLyrics() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: ({ trackId, lrclibId }: ApplyRequest) => lyricsApi.onlineApply(trackId, lrclibId),
    onSuccess: (applied) => {
      if (!applied) {
        errorToast(translate(onlineKey("no_lyrics_in_record")));
        return;
      }
      success(translate(onlineKey("applied")));
      void invalidateLyrics(client);
    },
    onError: (error) => presentError(error, { key: onlineKey("apply_failed") }),
  });
}
