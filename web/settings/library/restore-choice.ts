// What a restore dialog offers for a backup's preview: which sections the file holds, which of
// them start ticked, each row's detail line, the line about tracks missing from the library, and
// the rows of the report after a restore. Availability and the first choice differ on purpose: a
// section with entries of which none fit this library is offered but left unticked, and settings
// are never ticked until the user asks for them.
import { formatNumber } from "../../i18n/format-number";
import type { Language } from "../../i18n/languages";
import { translate } from "../../i18n/translate";
import type { BackupCountsDto, BackupPreviewDto, RestoreChoiceDto, RestoreReportDto } from "../../ipc/generated/wire-types";

const dialogPrefix = "components.library_settings.backup.restore_dialog";

/** The dialog's rows, in display order. */
export const restoreSections = ["likes", "ratings", "overrides", "labels", "playlists", "history", "settings", "themes"] as const satisfies readonly (keyof RestoreChoiceDto)[];

export type RestoreSection = (typeof restoreSections)[number];

type SectionFlags = Record<RestoreSection, boolean>;

/** The sections counted as entries of tracks: found in the file, matched in this library. */
const countedSections = ["likes", "ratings", "overrides", "history"] as const satisfies readonly RestoreSection[];

const isCounted = (section: RestoreSection): section is (typeof countedSections)[number] => (countedSections as readonly string[]).includes(section);

/** Which sections the file holds anything of. */
export function availableSections(preview: BackupPreviewDto): SectionFlags {
  return {
    likes: preview.likes.found > 0,
    ratings: preview.ratings.found > 0,
    overrides: preview.overrides.found > 0,
    labels: preview.labelCount > 0,
    playlists: preview.playlistCount > 0 || preview.folderCount > 0,
    history: preview.history.found > 0,
    settings: preview.settingsGroups > 0,
    themes: preview.themes > 0,
  };
}

/** The choice the dialog opens with. */
export function initialChoice(preview: BackupPreviewDto): RestoreChoiceDto {
  const available = availableSections(preview);
  const choice = {} as RestoreChoiceDto;
  for (const section of restoreSections) {
    if (section === "settings") choice[section] = false;
    else if (isCounted(section)) choice[section] = available[section] && preview[section].matched > 0;
    else choice[section] = available[section];
  }
  return choice;
}

/** What is sent: the user's choice, with anything the file does not hold left out. */
export function effectiveChoice(preview: BackupPreviewDto, choice: RestoreChoiceDto): RestoreChoiceDto {
  const available = availableSections(preview);
  const sent = {} as RestoreChoiceDto;
  for (const section of restoreSections) sent[section] = choice[section] && available[section];
  return sent;
}

/** Whether Restore can be pressed: something available is chosen, nothing runs, the token still waits. */
export function canRestore(preview: BackupPreviewDto, choice: RestoreChoiceDto, state: { restoring: boolean; tokenGone: boolean }): boolean {
  if (state.restoring || state.tokenGone) return false;
  return restoreSections.some((section) => effectiveChoice(preview, choice)[section]);
}

/** Whether the file holds nothing the dialog can restore. */
export function holdsNothing(preview: BackupPreviewDto): boolean {
  const available = availableSections(preview);
  return !restoreSections.some((section) => available[section]);
}

const text = (key: string, language: Language, values?: Record<string, unknown>) => translate(`${dialogPrefix}.${key}`, values, language);
const number = (value: number, language: Language) => formatNumber(value, undefined, language);
const matchedOf = (counts: BackupCountsDto, language: Language) => ({ matched: number(counts.matched, language), found: number(counts.found, language) });
const counted = (count: number, language: Language) => ({ count, formattedCount: number(count, language) });

/** The detail line under a row. */
export function sectionDetail(section: RestoreSection, preview: BackupPreviewDto, language: Language): string {
  if (!availableSections(preview)[section]) return text("none_in_file", language);
  switch (section) {
    case "labels":
      return text("labels_detail", language, { ...counted(preview.labelCount, language), ...matchedOf(preview.labelAssignments, language) });
    case "playlists": {
      const parts = [text("playlists_count", language, counted(preview.playlistCount, language))];
      if (preview.folderCount > 0) parts.push(text("folders_count", language, counted(preview.folderCount, language)));
      parts.push(text("playlist_tracks_matched", language, matchedOf(preview.playlistItems, language)));
      return parts.join(" · ");
    }
    case "settings":
      return text("settings_detail", language);
    case "themes":
      return text("themes_detail", language, { count: preview.themes });
    default:
      return text("matched", language, matchedOf(preview[section], language));
  }
}

/** The line about the file's tracks this library does not have, or null when it has them all. */
export function missingTracksLine(preview: BackupPreviewDto, language: Language): string | null {
  const missing = preview.tracks.found - preview.tracks.matched;
  return missing > 0 ? text("missing_tracks", language, counted(missing, language)) : null;
}

/** The report's counts, in display order, each with its catalogue leaf under `result`. */
const reportCounts = [
  ["likesAdded", "likes"],
  ["ratingsAdded", "ratings"],
  ["overridesAdded", "overrides"],
  ["labelsCreated", "labels"],
  ["labelAssignmentsAdded", "label_assignments"],
  ["foldersCreated", "folders"],
  ["playlistsCreated", "playlists_created"],
  ["playlistsMerged", "playlists_merged"],
  ["playlistItemsAdded", "playlist_items"],
  ["historyAdded", "history"],
  ["settingsGroupsApplied", "settings"],
  ["themesAdded", "themes"],
] as const satisfies readonly (readonly [keyof RestoreReportDto, string])[];

interface ReportRow {
  /** The report's field, stable across languages. */
  field: keyof RestoreReportDto;
  label: string;
  value: string;
}

interface ReportLines {
  /** One row per count above 0; empty when the restore added nothing. */
  rows: ReportRow[];
  /** "Nothing new…" when every count is 0, else null. */
  nothingNew: string | null;
  /** The lines about entries left out, for tracks not in the library and for any other reason. */
  skipped: string[];
}

export function reportLines(report: RestoreReportDto, language: Language): ReportLines {
  const rows = reportCounts
    .filter(([field]) => report[field] > 0)
    .map(([field, leaf]) => ({ field, label: text(`result.${leaf}`, language), value: number(report[field], language) }));
  const skipped: string[] = [];
  if (report.skippedUnmatched > 0) skipped.push(text("result.skipped_unmatched", language, counted(report.skippedUnmatched, language)));
  if (report.skippedOther > 0) skipped.push(text("result.skipped_other", language, counted(report.skippedOther, language)));
  return { rows, nothingNew: rows.length === 0 ? text("result.nothing_new", language) : null, skipped };
}
