// Backup and restore: a backup saved where the user picks (with or without the listening
// history, a choice of this section only), whether the weekly backup carries the history (a
// library setting), the weekly backups' state, the backups folder, and the restore, which opens
// the picked file and shows what it holds before anything changes. A file that cannot be read
// is reported in the section's error line; every other failure is a toast.
import { useQuery } from "@tanstack/react-query";
import { FolderOpen } from "lucide-react";
import { useEffect, useId, useRef, useState } from "react";
import { useStore } from "zustand";

import { formatDate } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { uiLog } from "../../ipc/ui-log";
import { Button } from "../../ui/button";
import { Checkbox } from "../../ui/checkbox";
import { Skeleton } from "../../ui/skeleton";
import { error as errorToast, success } from "../../ui/toast-store";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { backupApi } from "./backup-api";
import { backupInfoOptions } from "./backup-info-query";
import { ledgerApi } from "./ledger-api";
import { RestoreBackupDialog } from "./restore-backup-dialog";
import { holdDialogHost, openRestoreDialog, restoreDialogStore } from "./restore-dialog-store";

const prefix = "components.library_settings.backup";

/** The core names the newest backup's day at 00:00 UTC: the same calendar day in local time, so
 * that a time zone west of UTC does not show the day before. */
function backupDay(ms: number): Date {
  const day = new Date(ms);
  return new Date(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate());
}

function AutoBackupStatus() {
  const t = useTranslator(prefix);
  const info = useQuery(backupInfoOptions());
  let content;
  if (info.isSuccess) {
    const { lastAutoAtMs, autoCount, keep, everyDays } = info.data;
    content =
      lastAutoAtMs === null ? t("no_auto", { count: everyDays }) : t("last_auto", { date: formatDate(backupDay(lastAutoAtMs), "medium"), count: autoCount, keep });
  } else if (info.isError && !info.isFetching) {
    content = (
      <>
        {t("info_failed")}{" "}
        <Button variant="link" size="sm" className="h-auto p-0" onClick={() => void info.refetch()}>
          {t("retry")}
        </Button>
      </>
    );
  } else {
    content = <Skeleton shape="text" className="w-2/3" />;
  }
  return (
    <div data-zuno-part="auto-status" aria-busy={info.isPending || undefined} className="py-3 text-sm text-muted-foreground">
      {content}
    </div>
  );
}

/** Keeps the section's Restore button in focus once the dialog has closed. */
function useFocusAfterClose(target: React.RefObject<HTMLButtonElement | null>) {
  const open = useStore(restoreDialogStore, (state) => state.preview !== null);
  const wasOpen = useRef(open);
  useEffect(() => {
    if (wasOpen.current && !open) target.current?.focus();
    wasOpen.current = open;
  }, [open, target]);
}

export function BackupSection() {
  const t = useTranslator(prefix);
  const library = useSettingsGroup("library", `${prefix}.auto_history`);
  const [includeHistory, setIncludeHistory] = useState(true);
  const [saving, setSaving] = useState(false);
  const [opening, setOpening] = useState(false);
  const [openingFolder, setOpeningFolder] = useState(false);
  const [openFailure, setOpenFailure] = useState<unknown>(null);
  const restoreButton = useRef<HTMLButtonElement>(null);
  const checkboxId = useId();
  useFocusAfterClose(restoreButton);
  // A waiting backup is forgotten when the section goes away with its dialog still open.
  useEffect(holdDialogHost, []);

  const saveBackup = async () => {
    setSaving(true);
    try {
      if (await backupApi.export(includeHistory)) success(t("export_done"));
    } catch (failure) {
      uiLog.warn("Saving a backup failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.export_failed` }));
    } finally {
      setSaving(false);
    }
  };

  const openBackup = async () => {
    if (opening) return;
    setOpenFailure(null);
    setOpening(true);
    try {
      const preview = await backupApi.open();
      if (preview !== null) openRestoreDialog(preview);
    } catch (failure) {
      uiLog.warn("Opening a backup failed", failure);
      setOpenFailure(failure);
    } finally {
      setOpening(false);
    }
  };

  const openFolder = async () => {
    setOpeningFolder(true);
    try {
      await ledgerApi.openBackupsDir();
    } catch (failure) {
      uiLog.warn("Opening the backups folder failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.folder_failed` }));
    } finally {
      setOpeningFolder(false);
    }
  };

  return (
    <SettingsSection id="backup">
      <div data-zuno="backup-settings" className="divide-y divide-border">
        <div className="flex items-center gap-2 py-3">
          <Checkbox id={checkboxId} checked={includeHistory} onCheckedChange={setIncludeHistory} />
          <label htmlFor={checkboxId} className="text-sm font-medium">
            {t("include_history")}
          </label>
        </div>
        <SwitchSettingRow
          label={t("auto_history.label")}
          description={t("auto_history.description")}
          zuno="backup-auto-history-switch"
          disabled={!library.loaded}
          checked={library.value?.autoBackupHistory ?? true}
          onCheckedChange={(autoBackupHistory) => library.save({ autoBackupHistory })}
        />
        <div className="flex flex-col gap-3 py-3">
          <div className="flex flex-wrap gap-2">
            <Button variant="outline" disabled={saving} isLoading={saving} onClick={() => void saveBackup()}>
              {t("export")}
            </Button>
            <Button ref={restoreButton} variant="outline" isLoading={opening} onClick={() => void openBackup()}>
              {t("restore")}
            </Button>
            <Button variant="ghost" icon={<FolderOpen size={16} aria-hidden="true" />} disabled={openingFolder} isLoading={openingFolder} onClick={() => void openFolder()}>
              {t("open_folder")}
            </Button>
          </div>
          {openFailure !== null && (
            <p role="alert" data-zuno-part="error" className="text-sm text-destructive">
              {errorText(openFailure, { key: `${prefix}.open_failed` })}
            </p>
          )}
        </div>
        <AutoBackupStatus />
        <p className="py-3 text-xs text-muted-foreground">{t("scope_note")}</p>
      </div>
      <RestoreBackupDialog />
    </SettingsSection>
  );
}
