// The lyrics editor: the words typed or pasted in the Text tab, timed in the Sync tab, saved as
// the user's own lyrics; import and export of a file, and deleting the user's lyrics with an
// undo. The working copy is made once when the stored lyrics first arrive, so a refetch while the
// dialog is open never touches what the user typed. Closing or importing with unsaved changes
// asks first.
import { useEffect, useRef, useState, type Dispatch, type SetStateAction } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import type { TrackLyrics } from "../ipc/generated/wire-types";
import { playerStore } from "../ipc/player-store";
import { useTrackRow } from "../library/track-queries";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { ErrorState } from "../ui/error-state";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../ui/tabs";
import { success } from "../ui/toast-store";
import { rememberedUserLines, useDeleteUserLyrics, useExportLyrics, useImportInEditor, useSaveUserLyrics } from "./lyrics-editor-actions";
import { initialEditorState, isDirty, keptTimes, rowsOf, savePayload, syncStatus, timedCount, type EditorState, type LyricTime } from "./lyrics-editor-model";
import { LyricsPlaceholder } from "./lyrics-placeholder";
import { useTrackLyrics } from "./lyrics-queries";
import { LyricsEditorStore } from "./lyrics-stores";
import { LyricsSyncTab } from "./lyrics-sync-tab";

export function LyricsEditorDialog() {
  const trackId = useStore(LyricsEditorStore, (state) => state.trackId);
  if (trackId === null) return null;
  return <EditorSession key={trackId} trackId={trackId} />;
}

function EditorSession({ trackId }: { trackId: number }) {
  const t = useTranslator("components.lyrics_editor");
  const query = useTrackLyrics(trackId);
  const close = () => LyricsEditorStore.getState().close();
  // The working copy, made once from the first answer.
  const [initial, setInitial] = useState<EditorState | null>(null);
  const [current, setCurrent] = useState<EditorState>({ text: "", times: [] });
  if (initial === null && query.data) {
    const made = initialEditorState(query.data);
    setInitial(made);
    setCurrent(made);
  }
  const dirty = initial !== null && isDirty(initial, current);
  const [pending, setPending] = useState<(() => void) | null>(null);
  const keepEditing = useRef<HTMLButtonElement>(null);
  const guarded = (action: () => void) => {
    if (dirty) setPending(() => action);
    else action();
  };

  return (
    <Dialog open onOpenChange={(open) => open || guarded(close)}>
      <DialogContent zuno="lyrics-editor" size="lg" title={t("title")} description={t("description")} initialFocus="textarea">
        {initial === null ? (
          query.isError ? (
            <ErrorState message={t("load_failed")} onRetry={() => void query.refetch()} />
          ) : (
            <LyricsPlaceholder />
          )
        ) : (
          <EditorForm
            trackId={trackId}
            stored={query.data}
            initial={initial}
            current={current}
            dirty={dirty}
            update={setCurrent}
            onSaved={(saved) => setInitial(saved)}
            guarded={guarded}
            close={close}
          />
        )}
      </DialogContent>
      <Dialog open={pending !== null} onOpenChange={(open) => open || setPending(null)}>
        <DialogContent zuno="lyrics-discard" role="alertdialog" size="sm" hideClose title={t("discard_title")} description={t("discard_description")} initialFocus={keepEditing}>
          <DialogFooter>
            <Button ref={keepEditing} variant="outline" onClick={() => setPending(null)}>
              {t("keep_editing")}
            </Button>
            <Button
              variant="destructive"
              onClick={() => {
                const action = pending;
                setPending(null);
                if (initial !== null) setCurrent(initial);
                action?.();
              }}
            >
              {t("discard")}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </Dialog>
  );
}

interface EditorFormProps {
  trackId: number;
  stored: TrackLyrics | undefined;
  initial: EditorState;
  current: EditorState;
  dirty: boolean;
  update: Dispatch<SetStateAction<EditorState>>;
  onSaved: (state: EditorState) => void;
  guarded: (action: () => void) => void;
  close: () => void;
}

function EditorForm({ trackId, stored, current, dirty, update, onSaved, guarded, close }: EditorFormProps) {
  const t = useTranslator("components.lyrics_editor");
  const [tab, setTab] = useState("text");
  const { row } = useTrackRow(trackId);
  const currentTrack = useStore(playerStore, (state) => state.currentTrackId);
  const canTap = currentTrack === trackId;
  const save = useSaveUserLyrics();
  const remove = useDeleteUserLyrics();
  const importFile = useImportInEditor();
  const exportFile = useExportLyrics();
  const busy = save.isPending || remove.isPending || importFile.isPending || exportFile.isPending;
  const field = useRef<HTMLTextAreaElement>(null);
  useEffect(() => field.current?.focus(), []);

  const rows = rowsOf(current.text);
  const status = syncStatus(current.times);
  const payload = savePayload(current);
  const hasStored = (stored?.alternatives.length ?? 0) > 0;
  const userHas = stored?.alternatives.some((alternative) => alternative.source === "user") ?? false;

  const setText = (text: string) => update((state) => ({ text, times: keptTimes(state.text, state.times, text) }));
  const setTimes = (change: (times: readonly LyricTime[]) => LyricTime[]) => update((state) => ({ ...state, times: change(state.times) }));

  const onSave = () => {
    if (!payload) return;
    save.mutate(
      { trackId, lines: payload },
      {
        onSuccess: () => {
          success(t("saved"));
          close();
        },
      },
    );
  };
  const onExport = async () => {
    if (dirty && payload) {
      const saved = await save.mutateAsync({ trackId, lines: payload }).then(
        () => true,
        () => false,
      );
      if (!saved) return;
      onSaved(current);
    }
    exportFile.mutate(trackId);
  };
  const onImport = () =>
    guarded(() =>
      importFile.mutate(trackId, {
        onSuccess: (imported) => {
          if (imported) close();
        },
      }),
    );
  const onDelete = () =>
    remove.mutate({ trackId, remembered: rememberedUserLines(stored) }, { onSuccess: close });

  return (
    <div className="flex flex-col gap-4">
      {stored?.source !== "user" && stored?.source !== null && stored?.source !== undefined && (
        <p className="text-sm text-muted-foreground">
          {t("copy_note")}
        </p>
      )}
      <Tabs value={tab} onValueChange={setTab}>
        <TabsList label={t("tabs")}>
          <TabsTrigger value="text">{t("tab_text")}</TabsTrigger>
          <TabsTrigger value="sync">{t("tab_sync")}</TabsTrigger>
        </TabsList>
        <TabsContent value="text" focusable={false}>
          <textarea
            ref={field}
            data-zuno-part="text"
            aria-label={t("text_label")}
            placeholder={t("text_placeholder")}
            spellCheck={false}
            value={current.text}
            onChange={(event) => setText(event.target.value)}
            className="h-[16rem] w-full resize-y rounded-md border border-input bg-background p-3 font-mono text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          />
        </TabsContent>
        <TabsContent value="sync" focusable={false}>
          <LyricsSyncTab
            rows={rows}
            times={current.times}
            setTimes={setTimes}
            canTap={canTap}
            songTitle={row?.title ?? ""}
            playThisSong={() => void playerStore.getState().playTrack(trackId)}
          />
        </TabsContent>
      </Tabs>
      {status === "partial" && (
        <p role="alert" className="text-sm text-warning">
          {t("partial_hint", { done: timedCount(current.times), total: current.times.length })}
        </p>
      )}
      <DialogFooter className="justify-between">
        <div className="flex flex-wrap gap-2">
          <Button variant="outline" size="sm" disabled={busy} isLoading={importFile.isPending} onClick={onImport}>
            {t("import")}
          </Button>
          <Button
            variant="outline"
            size="sm"
            disabled={busy || status === "partial" || (!hasStored && !payload)}
            isLoading={exportFile.isPending}
            onClick={() => void onExport()}
          >
            {t("export")}
          </Button>
          {userHas && (
            <Button variant="ghost" size="sm" disabled={busy} isLoading={remove.isPending} onClick={onDelete}>
              {t("delete")}
            </Button>
          )}
        </div>
        <div className="flex flex-wrap gap-2">
          <Button variant="outline" onClick={() => guarded(close)}>
            {t("cancel")}
          </Button>
          <Button disabled={busy || !payload || !dirty} isLoading={save.isPending} onClick={onSave}>
            {t("save")}
          </Button>
        </div>
      </DialogFooter>
    </div>
  );
}
