import { describe, expect, it } from "vitest";

import type { MetadataFieldDto, MetadataFieldStateDto, MetadataValueDto } from "../ipc/generated/wire-types";
import { hintParts, invalidReason, isMixed, pendingToEdit, valueText, type PendingEdit } from "./metadata-fields";

const names = (count: number) => Array.from({ length: count }, (_, i) => `n${i}`).join(";");

describe("validating a pending edit", () => {
  it.each<[string, MetadataFieldDto, PendingEdit, ReturnType<typeof invalidReason>]>([
    ["a year of 0 is below the range", "year", "0", "number"],
    ["a year of 10000 is above it", "year", "10000", "number"],
    ["a letter makes no number", "year", "12a", "number"],
    ["a sign makes no whole number", "trackNo", "-3", "number"],
    ["a fraction is not whole", "discNo", "1.5", "number"],
    ["an empty year is allowed (it clears the year)", "year", "  ", null],
    ["9999 is the last year allowed", "year", "9999", null],
    ["an empty title is refused", "title", "   ", "title"],
    ["a title of 300 characters fits", "title", "t".repeat(300), null],
    ["a title of 301 characters reads the length rule", "title", "t".repeat(301), "text"],
    ["the length counts the trimmed text", "album", ` ${"a".repeat(300)} `, null],
    ["another text field of 301 characters", "albumArtist", "a".repeat(301), "text"],
    ["an empty album is allowed", "album", "", null],
    ["32 names fit", "artists", names(32), null],
    ["33 names are too many", "genres", names(33), "list"],
    ["empty entries are not names", "artists", `${names(32)};;  ;`, null],
    ["a name of 301 characters is too long", "artists", `a;${"b".repeat(301)}`, "list"],
    ["an emoji is one character", "title", "🎵".repeat(300), null],
    ["a flag is always valid", "compilation", true, null],
  ])("%s", (_reason, field, pending, expected) => {
    expect(invalidReason(field, pending)).toBe(expected);
  });
});

describe("the edit a pending edit saves", () => {
  it.each<[string, MetadataFieldDto, PendingEdit, MetadataValueDto]>([
    ["an empty year is a number of null", "year", "", { kind: "number", value: null }],
    ["a year is its number", "year", " 1999 ", { kind: "number", value: 1999 }],
    ["leading zeros are dropped", "trackNo", "007", { kind: "number", value: 7 }],
    ["names are split, trimmed, and empty ones dropped", "artists", "a;; ;b", { kind: "list", value: ["a", "b"] }],
    ["an emptied list is an empty list", "genres", " ; ", { kind: "list", value: [] }],
    ["a text is trimmed", "title", "  Song  ", { kind: "text", value: "Song" }],
    ["the checkbox is a flag", "compilation", false, { kind: "flag", value: false }],
  ])("%s", (_reason, field, pending, value) => {
    expect(pendingToEdit(field, pending)).toEqual({ field, value });
  });
});

describe("showing a field's state", () => {
  it.each<[string, MetadataValueDto | null, string]>([
    ["a text as it is", { kind: "text", value: "Blue" }, "Blue"],
    ["a list joined with a semicolon", { kind: "list", value: ["A", "B"] }, "A; B"],
    ["a number as its digits", { kind: "number", value: 1999 }, "1999"],
    ["a null number is empty", { kind: "number", value: null }, ""],
    ["a flag has no text", { kind: "flag", value: true }, ""],
    ["no value", null, ""],
  ])("%s", (_reason, value, text) => {
    expect(valueText(value)).toBe(text);
  });

  const state = (over: Partial<MetadataFieldStateDto>): MetadataFieldStateDto => ({ field: "album", value: { kind: "text", value: "X" }, tagValue: null, overridden: 0, ...over });

  it.each<[string, MetadataFieldStateDto, PendingEdit | undefined, ReturnType<typeof hintParts>]>([
    ["a shared value, nothing to say", state({}), undefined, []],
    ["null value: the tracks differ", state({ value: null }), undefined, [{ kind: "mixed" }]],
    ["typing over a mixed field drops the mixed hint", state({ value: null }), "Y", []],
    ["an override shows what the file says", state({ overridden: 1, tagValue: { kind: "text", value: "Orig" } }), undefined, [{ kind: "file", value: "Orig" }]],
    ["an empty file value is shown as empty text", state({ overridden: 2, tagValue: { kind: "number", value: null }, field: "year" }), undefined, [{ kind: "file", value: "" }]],
    ["files that disagree have no value to show", state({ overridden: 1, tagValue: null }), undefined, []],
    ["a flag's file value is not shown", state({ field: "compilation", overridden: 1, tagValue: { kind: "flag", value: true } }), undefined, []],
    ["list fields explain the separator", state({ field: "genres", value: null }), undefined, [{ kind: "mixed" }, { kind: "list" }]],
  ])("%s", (_reason, given, pending, parts) => {
    expect(hintParts(given, pending)).toEqual(parts);
  });

  it("reads a null value as mixed, and any value as shared", () => {
    expect([isMixed({ value: null }), isMixed({ value: { kind: "flag", value: false } })]).toEqual([true, false]);
  });
});
