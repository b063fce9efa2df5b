// The restore dialog: what the waiting backup holds and how much of it fits this library, one
// checkbox row per section, and Restore; then, in the same dialog, the report of what came back.
// Nothing changes before Restore. While a restore runs the dialog cannot be closed. Once the
// report is painted every query of the page is read again, without waiting for the answers.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useStore } from "zustand";

import { formatDate } from "../../i18n/formatters";
import { fallbackLanguage, isSupportedLanguage, type Language } from "../../i18n/languages";
import { useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { afterPaint } from "../../ui/after-paint";
import { Button } from "../../ui/button";
import { Checkbox } from "../../ui/checkbox";
import { cn } from "../../ui/cn";
import { Dialog, DialogContent, DialogFooter } from "../../ui/dialog";
import type { BackupPreviewDto, RestoreChoiceDto, RestoreReportDto } from "../../ipc/generated/wire-types";
import {
  availableSections,
  canRestore,
  holdsNothing,
  missingTracksLine,
  reportLines,
  restoreSections,
  sectionDetail,
} from "./restore-choice";
import { chooseSection, closeRestoreDialog, restoreChosen, restoreDialogStore, takeRefresh } from "./restore-dialog-store";

const prefix = "components.library_settings.backup.restore_dialog";

/** The dialog starts on the first row the user can tick. */
const firstEnabledRow = "[data-zuno-part=row] input:not([disabled])";

function useLanguage(): Language {
  const { i18n } = useTranslation();
  return isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
}

function MadeOn({ preview }: { preview: BackupPreviewDto }) {
  const t = useTranslator(prefix);
  const date = formatDate(preview.createdAtMs, "medium");
  return <p className="text-sm text-muted-foreground">{preview.appVersion ? t("from", { date, version: preview.appVersion }) : t("from_unknown_version", { date })}</p>;
}

function SectionRows({ preview, choice, restoring }: { preview: BackupPreviewDto; choice: RestoreChoiceDto; restoring: boolean }) {
  const t = useTranslator(prefix);
  const language = useLanguage();
  const available = availableSections(preview);
  return (
    <div role="group" aria-label={t("choose")} className="flex flex-col gap-1">
      {restoreSections.map((section) => {
        const id = `backup-restore-${section}`;
        return (
          <div key={section} data-zuno-part="row" data-section={section} data-available={available[section]} className={cn("flex items-start gap-3 rounded-md px-2 py-2", !available[section] && "opacity-50")}>
            <Checkbox
              id={id}
              aria-describedby={`${id}-detail`}
              checked={available[section] && choice[section]}
              disabled={!available[section] || restoring}
              onCheckedChange={(chosen) => chooseSection(section, chosen)}
              className="mt-0.5"
            />
            <div className="min-w-0 flex-1">
              <label htmlFor={id} className="block text-sm font-medium">
                {t(section)}
              </label>
              <p id={`${id}-detail`} data-zuno-part="detail" className="text-xs text-muted-foreground">
                {sectionDetail(section, preview, language)}
              </p>
            </div>
          </div>
        );
      })}
    </div>
  );
}

function Choosing({ preview }: { preview: BackupPreviewDto }) {
  const t = useTranslator(prefix);
  const language = useLanguage();
  const { choice, restoring, tokenGone, failure } = useStore(restoreDialogStore);
  const missing = missingTracksLine(preview, language);
  return (
    <>
      <MadeOn preview={preview} />
      {holdsNothing(preview) ? (
        <p data-zuno-part="note" className="text-sm">
          {t("empty_file")}
        </p>
      ) : (
        <SectionRows preview={preview} choice={choice} restoring={restoring} />
      )}
      {missing !== null && (
        <p data-zuno-part="missing" className="text-sm">
          {missing}
        </p>
      )}
      <p data-zuno-part="note" className="text-xs text-muted-foreground">
        {t("safe_note")}
      </p>
      {failure !== null && (
        <p role="alert" data-zuno-part="error" className="text-sm text-destructive">
          {errorText(failure, { key: `${prefix}.failed` })}
        </p>
      )}
      <DialogFooter>
        <Button variant="outline" disabled={restoring} onClick={closeRestoreDialog}>
          {t("cancel")}
        </Button>
        <Button disabled={!canRestore(preview, choice, { restoring, tokenGone })} isLoading={restoring} onClick={() => void restoreChosen()}>
          {t("restore")}
        </Button>
      </DialogFooter>
    </>
  );
}

function Report({ report }: { report: RestoreReportDto }) {
  const t = useTranslator(`${prefix}.result`);
  const language = useLanguage();
  const close = useRef<HTMLButtonElement>(null);
  const client = useQueryClient();
  const lines = reportLines(report, language);
  useEffect(() => {
    close.current?.focus();
    // Everything may have changed. Every query is read again once the report is on screen, so
    // its frame never waits for that work; the answers come when they come.
    const endHold = takeRefresh();
    if (endHold)
      afterPaint(() => {
        void client.invalidateQueries();
        endHold(true);
      });
  }, [client]);
  return (
    <div data-zuno-part="report" className="flex flex-col gap-3">
      {lines.rows.length > 0 && (
        <>
          <p className="text-sm">{t("intro")}</p>
          <dl className="grid grid-cols-[1fr_auto] gap-x-6 gap-y-1 text-sm">
            {lines.rows.map((row) => (
              <div key={row.field} data-zuno-part="row" data-field={row.field} className="contents">
                <dt>{row.label}</dt>
                <dd className="text-right font-medium tabular-nums">{row.value}</dd>
              </div>
            ))}
          </dl>
        </>
      )}
      {lines.nothingNew !== null && <p className="text-sm">{lines.nothingNew}</p>}
      {lines.skipped.map((line) => (
        <p key={line} data-zuno-part="missing" className="text-sm text-muted-foreground">
          {line}
        </p>
      ))}
      <DialogFooter>
        <Button ref={close} onClick={closeRestoreDialog}>
          {t("close")}
        </Button>
      </DialogFooter>
    </div>
  );
}

export function RestoreBackupDialog() {
  const t = useTranslator(prefix);
  const preview = useStore(restoreDialogStore, (state) => state.preview);
  const report = useStore(restoreDialogStore, (state) => state.report);
  const restoring = useStore(restoreDialogStore, (state) => state.restoring);
  return (
    <Dialog open={preview !== null} onOpenChange={(open) => !open && closeRestoreDialog()}>
      <DialogContent
        zuno="backup-restore-dialog"
        role="alertdialog"
        size="md"
        hideClose={restoring}
        initialFocus={firstEnabledRow}
        title={report === null ? t("title") : t("done_title")}
        description={report === null ? t("nothing_changed_yet") : undefined}
      >
        {preview !== null && (report === null ? <Choosing preview={preview} /> : <Report report={report} />)}
      </DialogContent>
    </Dialog>
  );
}
