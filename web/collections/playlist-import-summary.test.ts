import { describe, expect, it } from "vitest";

import { scriptedImport } from "../test/fake-core/playlists";
import type { PlaylistImportPreviewDto, PlaylistImportResultDto } from "../ipc/generated/wire-types";
import { breakdownRows, importedToast, importNotes, matchedCount, summaryLine, unmatchedHeading, unmatchedShown } from "./playlist-import-summary";

const preview = (changes: Partial<PlaylistImportPreviewDto> = {}): PlaylistImportPreviewDto => ({ ...scriptedImport(changes).preview, token: 1 });
const lines = (count: number) => Array.from({ length: count }, (_, index) => ({ line: index + 1, text: `/gone/${index}.flac`, reason: "notInLibrary" as const }));

describe("the summary of a preview", () => {
  it.each([
    { why: "all four ways, in order", counts: { byPath: 3, byKey: 2, byTail: 1, byTags: 4 }, matched: 10, rows: ["by_path 3", "by_key 2", "by_tail 1", "by_tags 4"] },
    { why: "zero ways left out", counts: { byPath: 0, byKey: 5, byTail: 0, byTags: 1_200 }, matched: 1_205, rows: ["by_key 5", "by_tags 1,200"] },
    { why: "nothing matched", counts: {}, matched: 0, rows: [] },
  ])("$why", ({ counts, matched, rows }) => {
    const shown = preview(counts);
    expect(matchedCount(shown)).toBe(matched);
    expect(breakdownRows(shown).map((row) => `${row.way} ${row.count}`)).toEqual(rows);
  });

  it("counts matched as the sum of the ways, not the total less the unmatched", () => {
    // 40 lines past the limit and 2 overlong ones count in no way and in no unmatched entry.
    const shown = preview({ total: 50, byPath: 5, byTags: 1, unmatchedTotal: 2, unmatched: lines(2), truncated: 40, skippedLines: 2 });
    expect(summaryLine(shown)).toBe("6 of 50 entries were found in your library.");
  });

  it.each([
    { total: 1, byPath: 1, text: "1 of 1 entry was found in your library." },
    { total: 3, byPath: 0, text: "0 of 3 entries were found in your library." },
    { total: 12_000, byPath: 10_000, text: "10,000 of 12,000 entries were found in your library." },
  ])("says $text", ({ total, byPath, text }) => {
    expect(summaryLine(preview({ total, byPath }))).toBe(text);
  });
});

describe("the unmatched section", () => {
  it.each([
    { listed: 200, total: 1_200, heading: "1,200 entries were not found", shown: "Showing the first 200." },
    { listed: 3, total: 3, heading: "3 entries were not found", shown: null },
    { listed: 1, total: 1, heading: "1 entry was not found", shown: null },
  ])("$listed listed of $total", ({ listed, total, heading, shown }) => {
    const entry = preview({ unmatched: lines(listed), unmatchedTotal: total });
    expect(unmatchedHeading(entry)).toBe(heading);
    expect(unmatchedShown(entry)).toBe(shown);
  });
});

describe("the notes", () => {
  it.each([
    { why: "none", changes: {}, notes: [] },
    { why: "the encoding", changes: { legacyEncoding: true }, notes: ["This file is not in UTF-8, so it was read as Windows-1252. Check that accents look right."] },
    { why: "one past the limit", changes: { truncated: 1 }, notes: ["1 entry past the limit was not read."] },
    {
      why: "all three, in order",
      changes: { legacyEncoding: true, truncated: 2_500, skippedLines: 2 },
      notes: ["This file is not in UTF-8, so it was read as Windows-1252. Check that accents look right.", "2,500 entries past the limit were not read.", "2 very long lines were ignored."],
    },
  ])("$why", ({ changes, notes }) => {
    expect(importNotes(preview(changes)).map((note) => note.text)).toEqual(notes);
  });
});

describe("the toast after an import", () => {
  const result = (imported: number, unmatched: number) => ({ playlist: { name: "Mixtape de verão 1998" }, imported, unmatched }) as PlaylistImportResultDto;
  it.each([
    { imported: 1, unmatched: 0, text: 'Imported "Mixtape de verão 1998" with 1 track.' },
    { imported: 1_500, unmatched: 0, text: 'Imported "Mixtape de verão 1998" with 1,500 tracks.' },
    { imported: 3, unmatched: 1, text: 'Imported "Mixtape de verão 1998" with 3 tracks. 1 entry was not found.' },
    { imported: 3, unmatched: 2, text: 'Imported "Mixtape de verão 1998" with 3 tracks. 2 entries were not found.' },
  ])("$imported imported, $unmatched not found", ({ imported, unmatched, text }) => {
    expect(importedToast(result(imported, unmatched))).toBe(text);
  });
});
