// The backups as the fake core keeps them. The core's open dialog is a queue of answers: each
// `backup_open` takes the next one, a preview (kept waiting under a new token, as the core
// does) or null (cancelled), and cancels when none is left. `backup_restore` answers the
// scripted report for the waiting token, forgets it and announces the four collections a restore
// may change; any other token answers BACKUP_NOTHING_PENDING. Every discard is counted.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { BackupCountsDto, BackupInfoDto, BackupPreviewDto, RestoreReportDto } from "../../ipc/generated/wire-types";

/** A preview as the open dialog's answer gives it: the fake core sets the token. */
export type ScriptedPreview = Omit<BackupPreviewDto, "token">;

export interface FakeBackups {
  info: BackupInfoDto;
  /** The answers the next open dialogs give, in order. */
  openDialog: (ScriptedPreview | null)[];
  nextToken: number;
  /** The token of the waiting backup, or null when none waits. */
  pending: number | null;
  /** What the next restore answers. */
  report: RestoreReportDto;
  discards: number;
}

const none: BackupCountsDto = { found: 0, matched: 0 };

export const emptyRestoreReport: RestoreReportDto = {
  likesAdded: 0,
  ratingsAdded: 0,
  overridesAdded: 0,
  labelsCreated: 0,
  labelAssignmentsAdded: 0,
  foldersCreated: 0,
  playlistsCreated: 0,
  playlistsMerged: 0,
  playlistItemsAdded: 0,
  historyAdded: 0,
  settingsGroupsApplied: 0,
  themesAdded: 0,
  skippedUnmatched: 0,
  skippedOther: 0,
};

/** A preview of a file that holds nothing, with `changes` over it. */
export function scriptedPreview(changes: Partial<ScriptedPreview> = {}): ScriptedPreview {
  return {
    createdAtMs: Date.UTC(2025, 4, 17, 12),
    appVersion: "0.1.6",
    tracks: none,
    likes: none,
    ratings: none,
    overrides: none,
    labelCount: 0,
    labelAssignments: none,
    folderCount: 0,
    playlistCount: 0,
    playlistItems: none,
    history: none,
    settingsGroups: 0,
    themes: 0,
    ...changes,
  };
}

/** No automatic backup yet, with the core's rules (the newest 8 kept, one every 7 days). */
export function emptyBackups(): FakeBackups {
  return {
    info: { autoCount: 0, lastAutoAtMs: null, keep: 8, everyDays: 7 },
    openDialog: [],
    nextToken: 1,
    pending: null,
    report: emptyRestoreReport,
    discards: 0,
  };
}

const restoredScopes = ["favorites", "ratings", "playlists", "labels"] as const;

export const backupHandlers: CommandHandlers = {
  get_backup_info: (s) => s.backups.info,
  export_backup: () => true,
  backup_open: (s: FakeState) => {
    const answer = s.backups.openDialog.shift() ?? null;
    if (answer === null) return null;
    // One backup waits at a time: a new one replaces the last.
    const token = s.backups.nextToken++;
    s.backups.pending = token;
    return { ...answer, token };
  },
  backup_restore: (s, { token }) => {
    if (s.backups.pending === null || s.backups.pending !== token) {
      throw commandError("BACKUP_NOTHING_PENDING", "No backup is waiting under this token", "warning");
    }
    s.backups.pending = null;
    for (const scope of restoredScopes) s.outbox.push({ event: "collections:changed", payload: { scope } });
    return s.backups.report;
  },
  backup_discard: (s) => {
    s.backups.pending = null;
    s.backups.discards += 1;
    return null;
  },
};
