import { describe, expect, it } from "vitest";

import { translate } from "../i18n/translate";
import { coverSearchStatus, coverStatusText, describedKinds } from "./cover-kinds";
import type { CoverFindDto } from "../ipc/generated/wire-types";

const en = (key: string, values?: Record<string, unknown>) => translate(`components.album_cover.${key}`, values, "en");
const pt = (key: string, values?: Record<string, unknown>) => translate(`components.album_cover.${key}`, values, "pt-BR");

const candidate = (imageId: string) => ({ imageId, preview: `${imageId}.jpg`, front: false, back: false, types: [] });

describe("a picture's described kinds", () => {
  it.each<[string, string[], string]>([
    ["known kinds by their texts, joined", ["Front", "Medium"], "Front, Disc"],
    ["a kind the archive added later, as it comes", ["Matrix"], "Matrix"],
    ["no kind at all", [], "unlabelled"],
    ["known and unknown mixed, in the order given", ["Obi", "Matrix/Runout", "Back"], "Obi strip, Matrix/Runout, Back"],
    // A name that is a property of every object is still just a name.
    ["a kind named like an object's own property", ["constructor", "__proto__"], "constructor, __proto__"],
    ["markup in a kind stays text", ["<b>Front</b>"], "<b>Front</b>"],
  ])("%s", (_why, types, text) => {
    expect(describedKinds(types, en)).toBe(text);
  });

  it("reads the known kinds in the interface language", () => {
    expect(describedKinds(["Front", "Medium"], pt)).toBe("Frente, Disco");
    expect(describedKinds([], pt)).toBe("sem rótulo");
  });
});

describe("the status line of a search", () => {
  const found = (lookup: CoverFindDto["lookup"], ids: string[]): CoverFindDto => ({ lookup, candidates: ids.map(candidate) });
  it.each<[string, boolean, CoverFindDto | null, string[], string]>([
    ["nothing before the first search", false, null, [], ""],
    ["searching while a search runs, whatever came before", true, found("found", ["1"]), [], "Searching…"],
    ["no release known", false, found("noRelease", []), [], "Zuno does not know which MusicBrainz release this album is yet. Find matches for its tracks in Library health → Matches, or tag the files with MusicBrainz Picard."],
    ["the archive has nothing", false, found("noPictures", []), [], "The Cover Art Archive has no pictures for this album."],
    ["every picture found removed since", false, found("found", ["1", "2"]), ["1", "2"], "The Cover Art Archive has no pictures for this album."],
    ["one picture left", false, found("found", ["1", "2"]), ["2"], "1 picture found."],
    ["three pictures", false, found("found", ["1", "2", "3"]), [], "3 pictures found."],
  ])("%s", (_why, searching, answer, removed, text) => {
    expect(coverStatusText(coverSearchStatus(searching, answer, new Set(removed)), en)).toBe(text);
  });
});
