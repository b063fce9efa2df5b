// The restore dialog's state, kept outside the settings screen's tree: a restore may bring back
// settings that switch the theme and the language, and the report must outlive whatever that
// re-render does to the section. The choice is the page's until Restore: nothing read from the
// core afterwards resets it. Closing always makes the core forget the waiting backup.
import { createStore } from "zustand/vanilla";

import { holdCollectionRefetches } from "../../ipc/collection-refetch-hold";
import { IpcError } from "../../ipc/ipc-error";
import { presentError } from "../../ipc/present-error";
import { uiLog } from "../../ipc/ui-log";
import { afterPaint } from "../../ui/after-paint";
import type { BackupPreviewDto, RestoreChoiceDto, RestoreReportDto } from "../../ipc/generated/wire-types";
import { backupApi } from "./backup-api";
import { canRestore, effectiveChoice, initialChoice, type RestoreSection } from "./restore-choice";

interface RestoreDialogState {
  /** The waiting backup's preview; null while no dialog is open. */
  preview: BackupPreviewDto | null;
  choice: RestoreChoiceDto;
  restoring: boolean;
  /** The core answered that nothing waits under the token: Restore stays off for this dialog. */
  tokenGone: boolean;
  /** The last restore's failure, shown in the dialog's alert line. */
  failure: unknown;
  /** What the restore added; the dialog shows the report once it is set. */
  report: RestoreReportDto | null;
  /** Set with the report: the page's queries are still to be read again, and then the hold on
   * the collections' reads is to end. */
  refreshDue: ((refreshed: boolean) => void) | null;
}

const closed: RestoreDialogState = {
  preview: null,
  choice: { likes: false, ratings: false, overrides: false, labels: false, playlists: false, history: false, settings: false, themes: false },
  restoring: false,
  tokenGone: false,
  failure: null,
  report: null,
  refreshDue: null,
};

export const restoreDialogStore = createStore<RestoreDialogState>(() => closed);

const nothingPending = "BACKUP_NOTHING_PENDING";

/** Opens the dialog on a preview the core keeps waiting. */
export function openRestoreDialog(preview: BackupPreviewDto): void {
  restoreDialogStore.setState({ ...closed, preview, choice: initialChoice(preview) });
}

export function chooseSection(section: RestoreSection, chosen: boolean): void {
  const { preview, restoring, report } = restoreDialogStore.getState();
  if (preview === null || restoring || report !== null) return;
  restoreDialogStore.setState((state) => ({ choice: { ...state.choice, [section]: chosen } }));
}

/** Restores the chosen sections of the waiting backup. */
export async function restoreChosen(): Promise<void> {
  const { preview, choice, restoring, tokenGone } = restoreDialogStore.getState();
  if (preview === null || !canRestore(preview, choice, { restoring, tokenGone })) return;
  restoreDialogStore.setState({ restoring: true, failure: null });
  // The collections the restore changes are read once, after the report is drawn.
  const endHold = holdCollectionRefetches();
  let report: RestoreReportDto;
  try {
    report = await backupApi.restore(preview.token, effectiveChoice(preview, choice));
  } catch (failure) {
    endHold(false);
    uiLog.warn("Restoring a backup failed", failure);
    const gone = failure instanceof IpcError && failure.code === nothingPending;
    restoreDialogStore.setState((state) => ({ restoring: false, failure, tokenGone: state.tokenGone || gone }));
    return;
  }
  // The answer in the page's timeline, for measuring the time to the drawn report.
  performance.mark("zuno:restore-answer");
  restoreDialogStore.setState({ restoring: false, report, refreshDue: endHold });
  // A drawn report takes the refresh at once; where none was drawn (its section was left while
  // the restore ran), the hold ends here and reads the collections the events named.
  afterPaint(() => takeRefresh()?.(false));
}

/** Takes the due refresh once: the end of the hold to call once every query is read again, or
 * null when nothing is due. */
export function takeRefresh(): ((refreshed: boolean) => void) | null {
  const due = restoreDialogStore.getState().refreshDue;
  if (due === null) return null;
  restoreDialogStore.setState({ refreshDue: null });
  return due;
}

// The mounted hosts of the dialog (the backup section).
let hosts = 0;

/**
 * Counts a mounted host of the dialog; the returned release, once no host is left a moment
 * later, closes the dialog (the section was left with it open). A host that only remounts is
 * back before then and keeps the dialog as it was.
 */
export function holdDialogHost(): () => void {
  hosts += 1;
  return () => {
    hosts -= 1;
    setTimeout(() => {
      if (hosts === 0) closeRestoreDialog();
    }, 0);
  };
}

/** Closes the dialog, unless a restore runs, and has the core forget the waiting backup. */
export function closeRestoreDialog(): void {
  const { preview, restoring } = restoreDialogStore.getState();
  if (preview === null || restoring) return;
  restoreDialogStore.setState(closed);
  backupApi.discard().catch((failure: unknown) => presentError(failure, { key: "lib.query_client.operation_error" }));
}
