// What the import dialog says about a preview: how many entries matched and how, which notes
// apply, and the toast after an import. Matched is the sum of the four ways of matching, not the
// total less the unmatched: lines past the limit or too long to read count in neither.
import { formatNumber } from "../i18n/formatters";
import { translate } from "../i18n/translate";
import type { PlaylistImportPreviewDto, PlaylistImportResultDto } from "../ipc/generated/wire-types";

export const importKey = (name: string) => `components.playlist_import.${name}`;

export type MatchWay = "by_path" | "by_key" | "by_tail" | "by_tags";

export interface BreakdownRow {
  way: MatchWay;
  label: string;
  count: string;
}

type Counts = Pick<PlaylistImportPreviewDto, "byPath" | "byKey" | "byTail" | "byTags">;

const ways: readonly [MatchWay, keyof Counts][] = [
  ["by_path", "byPath"],
  ["by_key", "byKey"],
  ["by_tail", "byTail"],
  ["by_tags", "byTags"],
];

export const matchedCount = (preview: Counts): number => preview.byPath + preview.byKey + preview.byTail + preview.byTags;

const counted = (count: number) => ({ count, formattedCount: formatNumber(count) });

export function summaryLine(preview: PlaylistImportPreviewDto): string {
  return translate(importKey("summary"), { ...counted(preview.total), matched: formatNumber(matchedCount(preview)) });
}

/** The non-zero ways, in their fixed order. */
export function breakdownRows(preview: Counts): BreakdownRow[] {
  return ways.filter(([, field]) => preview[field] > 0).map(([way, field]) => ({ way, label: translate(importKey(way)), count: formatNumber(preview[field]) }));
}

export function unmatchedHeading(preview: PlaylistImportPreviewDto): string {
  return translate(importKey("unmatched_heading"), counted(preview.unmatchedTotal));
}

/** "Showing the first N." when the core listed fewer entries than it left out, else null. */
export function unmatchedShown(preview: PlaylistImportPreviewDto): string | null {
  const shown = preview.unmatched.length;
  return shown < preview.unmatchedTotal ? translate(importKey("unmatched_shown"), { formattedShown: formatNumber(shown) }) : null;
}

export type NoteKind = "legacy_encoding" | "truncated" | "skipped_lines";

export interface ImportNote {
  kind: NoteKind;
  text: string;
}

export function importNotes(preview: PlaylistImportPreviewDto): ImportNote[] {
  const notes: ImportNote[] = [];
  if (preview.legacyEncoding) notes.push({ kind: "legacy_encoding", text: translate(importKey("legacy_encoding")) });
  if (preview.truncated > 0) notes.push({ kind: "truncated", text: translate(importKey("truncated"), counted(preview.truncated)) });
  if (preview.skippedLines > 0) notes.push({ kind: "skipped_lines", text: translate(importKey("skipped_lines"), counted(preview.skippedLines)) });
  return notes;
}

export function importedToast(result: PlaylistImportResultDto): string {
  const imported = translate(importKey("imported"), { ...counted(result.imported), name: result.playlist.name });
  return result.unmatched > 0 ? `${imported} ${translate(importKey("imported_missing"), counted(result.unmatched))}` : imported;
}
