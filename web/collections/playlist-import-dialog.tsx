// The second step of a playlist file import: what the core found in the file, what it did not,
// and the name of the playlist to make. Nothing is created before Import. While the import runs
// the dialog cannot be closed. The name field starts from the suggested name once per token, so a
// later answer never rewrites what the user typed. Kept in the page while closed (see the host),
// it is then hidden, and its controls leave the Tab order (through their tab index: making the
// form inert instead restyles and lays out the whole form again at each opening).
import { useQueryClient } from "@tanstack/react-query";
import { useId, useRef, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { IpcError } from "../ipc/ipc-error";
import { presentError } from "../ipc/present-error";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Input } from "../ui/input";
import { Label } from "../ui/label";
import { toast } from "../ui/toast-store";
import type { PlaylistImportPreviewDto, UnmatchedLineDto } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { playlistNameLimit } from "./playlist-name-dialog";
import { playlistKeys } from "./playlist-queries";
import { breakdownRows, importedToast, importKey, importNotes, matchedCount, summaryLine, unmatchedHeading, unmatchedShown } from "./playlist-import-summary";

export const importedToastMs = 5000;
const nothingPending = "PLAYLIST_IMPORT_NOTHING_PENDING";

export interface PlaylistImportDialogProps {
  preview: PlaylistImportPreviewDto;
  open: boolean;
  onClose: () => void;
  api?: Pick<PlaylistApi, "importConfirm">;
}

function UnmatchedRow({ entry }: { entry: UnmatchedLineDto }) {
  const t = useTranslator("components.playlist_import");
  return (
    <li data-zuno-part="unmatched-item" data-line={entry.line} className="flex flex-col gap-0.5 px-2 py-1">
      <span title={entry.text} className="truncate font-mono text-xs">
        {entry.text}
      </span>
      <span className="text-xs text-muted-foreground">
        {t(entry.reason === "unsupported" ? "reason_unsupported" : "reason_not_in_library")} · {t("line", { line: entry.line })}
      </span>
    </li>
  );
}

function Unmatched({ preview, reach }: { preview: PlaylistImportPreviewDto; reach: number | undefined }) {
  const t = useTranslator("components.playlist_import");
  const shown = unmatchedShown(preview);
  return (
    <section data-zuno-part="unmatched" className="flex flex-col gap-2">
      <h3 className="text-sm font-medium">{unmatchedHeading(preview)}</h3>
      <p className="text-xs text-muted-foreground">{t("unmatched_hint")}</p>
      <ul data-zuno-part="unmatched-list" tabIndex={reach ?? 0} aria-label={t("unmatched_list")} className="max-h-40 overflow-y-auto rounded-md border border-border">
        {preview.unmatched.map((entry) => (
          <UnmatchedRow key={entry.line} entry={entry} />
        ))}
      </ul>
      {shown !== null && (
        <p data-zuno-part="shown-note" className="text-xs text-muted-foreground">
          {shown}
        </p>
      )}
    </section>
  );
}

function Summary({ preview }: { preview: PlaylistImportPreviewDto }) {
  const t = useTranslator("components.playlist_import");
  const rows = breakdownRows(preview);
  return (
    <div data-zuno-part="summary" className="flex flex-col gap-2 text-sm">
      <p>{summaryLine(preview)}</p>
      {matchedCount(preview) > 0 ? (
        <>
          <h3 className="font-medium">{t("how_heading")}</h3>
          <ul data-zuno-part="breakdown" className="flex flex-col gap-0.5">
            {rows.map((row) => (
              <li key={row.way} data-way={row.way} className="flex justify-between gap-4">
                <span>{row.label}</span>
                <span className="tabular-nums">{row.count}</span>
              </li>
            ))}
          </ul>
        </>
      ) : (
        <p data-zuno-part="empty">{t("nothing_found")}</p>
      )}
    </div>
  );
}

export function PlaylistImportDialog({ preview, open, onClose, api = playlistApi }: PlaylistImportDialogProps) {
  const t = useTranslator("components.playlist_import");
  const client = useQueryClient();
  const [draft, setDraft] = useState({ token: preview.token, name: preview.suggestedName, tried: false });
  if (draft.token !== preview.token) setDraft({ token: preview.token, name: preview.suggestedName, tried: false });
  const { name, tried } = draft;
  const setName = (next: string) => setDraft((held) => ({ ...held, name: next }));
  const setTried = (next: boolean) => setDraft((held) => ({ ...held, tried: next }));
  const [importing, setImporting] = useState(false);
  const running = useRef(false);
  const fieldId = useId();
  const errorId = useId();
  const matched = matchedCount(preview);
  const trimmed = name.trim();
  const invalid = tried && trimmed === "";
  const notes = importNotes(preview);
  // Closed, the controls stay drawn but out of the Tab order.
  const reach = open ? undefined : -1;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setTried(true);
    if (trimmed === "" || matched === 0 || running.current) return;
    running.current = true;
    setImporting(true);
    let close = false;
    try {
      const result = await api.importConfirm(preview.token, trimmed);
      toast(importedToast(result), { duration: importedToastMs });
      void client.invalidateQueries({ queryKey: playlistKeys.all() });
      close = true;
    } catch (error) {
      presentError(error, { key: importKey("failed_import") });
      close = error instanceof IpcError && error.code === nothingPending;
    } finally {
      running.current = false;
      setImporting(false);
    }
    if (close) onClose();
  };

  return (
    <Dialog open={open} onOpenChange={(next) => !next && !running.current && onClose()}>
      <DialogContent
        zuno="playlist-import-dialog"
        size="md"
        keepMounted
        hideClose={importing}
        initialFocus={`#${CSS.escape(fieldId)}`}
        title={t("title")}
        description={t("description")}
      >
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4" noValidate>
          <div className="flex flex-col gap-2">
            <Label htmlFor={fieldId}>{t("name_label")}</Label>
            <Input
              tabIndex={reach}
              id={fieldId}
              data-zuno-part="name"
              value={name}
              maxLength={playlistNameLimit}
              autoComplete="off"
              aria-invalid={invalid || undefined}
              aria-describedby={invalid ? errorId : undefined}
              onChange={(event) => setName(event.target.value)}
              onFocus={(event) => event.currentTarget.select()}
            />
            {invalid && (
              <p id={errorId} role="alert" data-zuno-part="error" className="text-sm text-destructive">
                {t("name_required")}
              </p>
            )}
          </div>
          <Summary preview={preview} />
          {preview.unmatchedTotal > 0 && <Unmatched preview={preview} reach={reach} />}
          {notes.length > 0 && (
            <div data-zuno-part="notes" className="flex flex-col gap-1 text-xs text-muted-foreground">
              {notes.map((note) => (
                <p key={note.kind} data-note={note.kind}>
                  {note.text}
                </p>
              ))}
            </div>
          )}
          <DialogFooter>
            <Button type="button" variant="outline" tabIndex={reach} disabled={importing} onClick={onClose}>
              {t("cancel")}
            </Button>
            <Button type="submit" tabIndex={reach} disabled={matched === 0 || importing} isLoading={importing}>
              {t("import")}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
