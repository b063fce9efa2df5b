import { describe, expect, it } from "vitest";

import type { BackupPreviewDto, RestoreChoiceDto, RestoreReportDto } from "../../ipc/generated/wire-types";
import {
  availableSections,
  canRestore,
  effectiveChoice,
  holdsNothing,
  initialChoice,
  missingTracksLine,
  reportLines,
  sectionDetail,
  type RestoreSection,
} from "./restore-choice";

const none = { found: 0, matched: 0 };

const preview = (changes: Partial<BackupPreviewDto> = {}): BackupPreviewDto => ({
  token: 1,
  createdAtMs: Date.UTC(2025, 4, 17),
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
});

const nothingChosen: RestoreChoiceDto = { likes: false, ratings: false, overrides: false, labels: false, playlists: false, history: false, settings: false, themes: false };

const sectionsWhere = (flags: Record<RestoreSection, boolean>) => Object.entries(flags).filter(([, on]) => on).map(([section]) => section);

describe("availability and the first choice", () => {
  it.each<[string, Partial<BackupPreviewDto>, string[], string[]]>([
    ["10 liked tracks of which 0 are here: offered, unticked", { likes: { found: 10, matched: 0 } }, ["likes"], []],
    ["liked tracks of which some are here: offered and ticked", { likes: { found: 10, matched: 4 } }, ["likes"], ["likes"]],
    ["ratings, edits and plays follow their own counts", { ratings: { found: 2, matched: 2 }, overrides: { found: 1, matched: 0 }, history: { found: 5, matched: 5 } }, ["ratings", "overrides", "history"], ["ratings", "history"]],
    ["labels count by their number, even with no item matched", { labelCount: 2, labelAssignments: { found: 3, matched: 0 } }, ["labels"], ["labels"]],
    ["playlists are offered through folders alone", { folderCount: 1 }, ["playlists"], ["playlists"]],
    ["playlists with no track here are still ticked", { playlistCount: 1, playlistItems: { found: 3, matched: 0 } }, ["playlists"], ["playlists"]],
    ["settings are offered but never ticked at first", { settingsGroups: 9 }, ["settings"], []],
    ["no settings groups: settings not offered", { settingsGroups: 0, themes: 2 }, ["themes"], ["themes"]],
    ["an empty file offers nothing", {}, [], []],
  ])("%s", (_why, changes, available, chosen) => {
    const file = preview(changes);
    expect(sectionsWhere(availableSections(file))).toEqual(available);
    expect(sectionsWhere(initialChoice(file))).toEqual(chosen);
    expect(holdsNothing(file)).toBe(available.length === 0);
  });
});

describe("whether Restore can be pressed", () => {
  const file = preview({ likes: { found: 3, matched: 3 }, settingsGroups: 9 });
  it.each<[string, RestoreChoiceDto, { restoring: boolean; tokenGone: boolean }, boolean]>([
    ["an available section chosen", { ...nothingChosen, likes: true }, { restoring: false, tokenGone: false }, true],
    ["nothing chosen", nothingChosen, { restoring: false, tokenGone: false }, false],
    ["only a section the file does not hold", { ...nothingChosen, themes: true }, { restoring: false, tokenGone: false }, false],
    ["while a restore runs", { ...nothingChosen, settings: true }, { restoring: true, tokenGone: false }, false],
    ["once the core said nothing waits, whatever the choice", { ...nothingChosen, likes: true, settings: true }, { restoring: false, tokenGone: true }, false],
  ])("%s", (_why, choice, state, enabled) => {
    expect(canRestore(file, choice, state)).toBe(enabled);
  });

  it("sends only sections the file holds", () => {
    expect(effectiveChoice(file, { ...nothingChosen, likes: true, themes: true })).toEqual({ ...nothingChosen, likes: true });
  });
});

describe("the rows' details", () => {
  const file = preview({
    likes: { found: 2, matched: 2 },
    history: { found: 12_000, matched: 1_500 },
    labelCount: 1,
    labelAssignments: { found: 4, matched: 3 },
    playlistCount: 2,
    folderCount: 1,
    playlistItems: { found: 30, matched: 28 },
    settingsGroups: 9,
    themes: 1,
  });
  it.each<[RestoreSection, BackupPreviewDto, string, string]>([
    ["likes", file, "2 of 2 found in your library", "2 de 2 encontradas na sua biblioteca"],
    ["history", file, "1,500 of 12,000 found in your library", "1.500 de 12.000 encontradas na sua biblioteca"],
    ["ratings", file, "Nothing of this kind in the file", "Nada deste tipo no arquivo"],
    ["labels", file, "1 label, on 3 of 4 items found in your library", "1 etiqueta, em 3 de 4 itens encontrados na sua biblioteca"],
    ["labels", preview({ labelCount: 3, labelAssignments: { found: 4, matched: 3 } }), "3 labels, on 3 of 4 items found in your library", "3 etiquetas, em 3 de 4 itens encontrados na sua biblioteca"],
    ["playlists", file, "2 playlists · 1 folder · 28 of 30 tracks found in your library", "2 playlists · 1 pasta · 28 de 30 faixas encontradas na sua biblioteca"],
    ["playlists", preview({ playlistCount: 1, playlistItems: { found: 3, matched: 0 } }), "1 playlist · 0 of 3 tracks found in your library", "1 playlist · 0 de 3 faixas encontradas na sua biblioteca"],
    ["playlists", preview({ folderCount: 2 }), "0 playlists · 2 folders · 0 of 0 tracks found in your library", "0 playlist · 2 pastas · 0 de 0 faixas encontradas na sua biblioteca"],
    ["settings", file, "Replaces your current settings with the ones in the backup (the music folder stays as it is)", "Substitui suas configurações atuais pelas do backup (a pasta de músicas continua como está)"],
    ["themes", file, "1 theme (one you already have is kept)", "1 tema (um que você já tem é mantido)"],
    ["themes", preview({ themes: 4 }), "4 themes (ones you already have are kept)", "4 temas (os que você já tem são mantidos)"],
  ])("%s: %s", (section, file, en, pt) => {
    expect(sectionDetail(section, file, "en")).toBe(en);
    expect(sectionDetail(section, file, "pt-BR")).toBe(pt);
  });
});

describe("the line about tracks missing from the library", () => {
  it.each<[string, BackupPreviewDto["tracks"], string | null, string | null]>([
    ["all here: no line", { found: 5, matched: 5 }, null, null],
    ["one missing", { found: 5, matched: 4 }, "1 track in this backup is not in your library yet. Scan your library first, then restore again to include it.", "1 faixa deste backup ainda não está na sua biblioteca. Verifique sua biblioteca primeiro e restaure de novo para incluí-la."],
    ["many missing, grouped", { found: 2_500, matched: 0 }, "2,500 tracks in this backup are not in your library yet. Scan your library first, then restore again to include them.", "2.500 faixas deste backup ainda não estão na sua biblioteca. Verifique sua biblioteca primeiro e restaure de novo para incluí-las."],
  ])("%s", (_why, tracks, en, pt) => {
    expect(missingTracksLine(preview({ tracks }), "en")).toBe(en);
    expect(missingTracksLine(preview({ tracks }), "pt-BR")).toBe(pt);
  });
});

describe("the report", () => {
  const zeros: RestoreReportDto = {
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

  it("lists only counts above 0, in the report's order, formatted", () => {
    const lines = reportLines({ ...zeros, historyAdded: 12_345, likesAdded: 2, settingsGroupsApplied: 9, playlistsCreated: 1 }, "en");
    expect(lines.rows.map((row) => [row.label, row.value])).toEqual([
      ["Likes", "2"],
      ["Playlists created", "1"],
      ["Plays", "12,345"],
      ["Settings replaced", "9"],
    ]);
    expect(lines.nothingNew).toBeNull();
    expect(lines.skipped).toEqual([]);
  });

  it("says nothing new when every count is 0, and still says what was left out", () => {
    const lines = reportLines({ ...zeros, skippedUnmatched: 1, skippedOther: 3 }, "en");
    expect(lines.rows).toEqual([]);
    expect(lines.nothingNew).toBe("Nothing new: everything in this backup was already here.");
    expect(lines.skipped).toEqual([
      "1 entry was left out because its track is not in your library. Scan your library, then restore this file again to add it.",
      "3 entries could not be used or were over a limit.",
    ]);
  });

  it.each<[string, Partial<RestoreReportDto>, string[]]>([
    ["many unmatched", { skippedUnmatched: 1_200 }, ["1.200 itens ficaram de fora porque as faixas deles não estão na sua biblioteca. Verifique sua biblioteca e restaure este arquivo de novo para adicioná-los."]],
    ["one over a limit", { skippedOther: 1 }, ["1 item não pôde ser usado ou passou de um limite."]],
  ])("in Portuguese: %s", (_why, changes, skipped) => {
    expect(reportLines({ ...zeros, ...changes }, "pt-BR").skipped).toEqual(skipped);
  });
});
