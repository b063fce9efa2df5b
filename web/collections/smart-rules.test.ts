import { describe, expect, it } from "vitest";

import type { SmartRules } from "../ipc/generated/wire-types";
import {
  addGroup,
  addRule,
  firstProblem,
  flatRules,
  fromSmartRules,
  maxGroups,
  maxRules,
  newRule,
  numberFromText,
  numberToText,
  removeRule,
  sortDirFor,
  toSmartRules,
  withField,
  withOp,
  type EditDocument,
  type EditEntry,
  type EditRule,
} from "./smart-rules";

const doc = (entries: EditEntry[], changes: Partial<EditDocument> = {}): EditDocument => ({
  match: "all",
  entries,
  sort: { by: "artist", dir: "asc", live: true },
  limitOn: false,
  limitText: "100",
  ...changes,
});
const rule = (changes: Partial<EditRule>): EditEntry => ({ type: "rule", ...newRule(), ...changes });

describe("a rule being edited", () => {
  it("starts as title / is / empty text, invalid as rule 1 until text is typed", () => {
    const fresh = newRule();
    expect([fresh.field, fresh.op, fresh.value]).toEqual(["title", "is", ""]);
    expect(firstProblem(doc([{ type: "rule", ...fresh }]))).toEqual({ kind: "rule", position: 1 });
    expect(firstProblem(doc([rule({ value: "   " })]))).toEqual({ kind: "rule", position: 1 });
    expect(firstProblem(doc([rule({ value: "Mira" })]))).toBeNull();
  });

  it.each<[string, EditRule["op"], EditRule["value"]]>([
    ["gt keeps the number, the shape being the same", "gt", 2000],
    ["between gives the year's default range", "between", [1980, 1989]],
    ["is_set carries no value", "is_set", null],
  ])("year from is (2000): %s", (_why, op, value) => {
    const year = withField(newRule(), "year");
    expect([year.op, year.value]).toEqual(["is", 2000]);
    expect(withOp(year, op).value).toEqual(value);
  });

  it.each<[string, EditRule["field"], EditRule["op"], EditRule["value"]]>([
    ["another field starts from its first operator and default", "rating", "is", 8],
    ["a number field other than year or rating starts at 1", "play_count", "is", 1],
    ["a length starts at 1 minute, as it is entered in minutes", "duration", "is", 60],
    ["a bool field starts at yes", "liked", "is", true],
    ["a label starts unchosen", "label", "is", 0],
    ["a date field starts in the last 30 days", "added", "in_last_days", 30],
  ])("changing the field: %s", (_why, field, op, value) => {
    const changed = withField({ ...newRule(), value: "kept?" }, field);
    expect([changed.op, changed.value]).toEqual([op, value]);
  });

  it("choosing the same field changes nothing, typed text included", () => {
    const typed = { ...newRule(), value: "Mira" };
    expect(withField(typed, "title")).toBe(typed);
  });

  it.each<[string, EditRule, boolean]>([
    ["a range in order", { id: 1, field: "year", op: "between", value: [1980, 1990] }, true],
    ["a range backwards", { id: 1, field: "year", op: "between", value: [1990, 1980] }, false],
    ["a range with a blank end", { id: 1, field: "year", op: "between", value: [1990, Number.NaN] }, false],
    ["a negative number", { id: 1, field: "bitrate", op: "gt", value: -1 }, false],
    ["a non-number", { id: 1, field: "year", op: "is", value: Number.NaN }, false],
    ["zero days", { id: 1, field: "added", op: "in_last_days", value: 0 }, true],
    ["a label chosen", { id: 1, field: "label", op: "is", value: 3 }, true],
    ["no label chosen", { id: 1, field: "label", op: "is", value: 0 }, false],
    ["a date that could not be read", { id: 1, field: "added", op: "before", value: Number.NaN }, false],
    ["no", { id: 1, field: "liked", op: "is", value: false }, true],
  ])("%s is valid: %s", (_why, edited, valid) => {
    expect(firstProblem(doc([{ type: "rule", ...edited }])) === null).toBe(valid);
  });

  it("a root rule naming a folder that no longer exists is invalid; an existing one passes", () => {
    const entries = [rule({ field: "root", op: "is", value: 7 })];
    expect(firstProblem(doc(entries), { rootIds: new Set([7]) })).toBeNull();
    expect(firstProblem(doc(entries), { rootIds: new Set([1, 2]) })).toEqual({ kind: "rule", position: 1 });
  });

  it.each<[string, string, string, number]>([
    ["3.5 minutes are sent as 210 seconds", "duration", "3.5", 210],
    ["12.5 minutes are sent as 750 seconds", "duration", "12.5", 750],
    ["a year is rounded to a whole number", "year", "1999.6", 2000],
    ["a non-number stores an invalid value", "year", "19x", Number.NaN],
    ["an emptied field stores an invalid value", "bitrate", "", Number.NaN],
  ])("%s", (_why, field, text, value) => {
    expect(numberFromText(field as EditRule["field"], text)).toEqual(value);
  });

  it("a length is shown again in minutes", () => {
    expect(numberToText("duration", 210)).toBe("3.5");
    expect(numberToText("year", 2000)).toBe("2000");
    expect(numberToText("year", Number.NaN)).toBe("");
  });
});

describe("adding and removing", () => {
  it("50 rules stop both adds; 10 groups stop the group add only", () => {
    let entries: EditEntry[] = [];
    for (let i = 0; i < maxRules; i++) entries = addRule(entries)!.entries;
    expect(addRule(entries)).toBeNull();
    expect(addGroup(entries)).toBeNull();

    let groups: EditEntry[] = [];
    for (let i = 0; i < maxGroups; i++) groups = addGroup(groups)!.entries;
    expect(addGroup(groups)).toBeNull();
    const group = groups[0]!;
    const inside = addRule(groups, group.id);
    expect(inside?.position).toBe(2);
    expect(flatRules(inside!.entries)).toHaveLength(maxGroups + 1);
  });

  it("counts a rule added inside a group among all rules in display order", () => {
    const first = addRule([])!;
    const grouped = addGroup(first.entries)!;
    const last = addRule(grouped.entries)!;
    const inside = addRule(last.entries, grouped.entries[1]!.id)!;
    expect([first.position, grouped.position, last.position, inside.position]).toEqual([1, 2, 3, 3]);
  });

  it("a new group matches any of its one new rule; removing that rule removes the group", () => {
    const { entries, ruleId } = addGroup([rule({ value: "a" })])!;
    expect(entries[1]).toMatchObject({ type: "group", match: "any", rules: [{ field: "title", op: "is", value: "" }] });
    expect(removeRule(entries, ruleId)).toEqual([entries[0]]);
    const two = addRule(entries, entries[1]!.id)!;
    expect(removeRule(two.entries, ruleId)[1]).toMatchObject({ type: "group", rules: [{ id: two.ruleId }] });
  });
});

describe("the limit and the sort", () => {
  it.each<[string, boolean, string, boolean]>([
    ["off, whatever the field holds", false, "", true],
    ["1", true, "1", true],
    ["100,000", true, "100000", true],
    ["0", true, "0", false],
    ["100,001", true, "100001", false],
    ["an emptied field", true, "", false],
    ["a fraction", true, "2.5", false],
  ])("a limit %s is valid: %s", (_why, limitOn, limitText, valid) => {
    const problem = firstProblem(doc([], { limitOn, limitText }));
    expect(problem === null).toBe(valid);
    if (!valid) expect(problem).toEqual({ kind: "limit" });
  });

  it.each([
    ["artist", "asc"],
    ["title", "asc"],
    ["duration", "asc"],
    ["added", "desc"],
    ["rating", "desc"],
    ["play_count", "desc"],
    ["last_played", "desc"],
  ] as const)("sorting by %s goes %s", (by, dir) => {
    expect(sortDirFor(by)).toBe(dir);
  });
});

describe("the document", () => {
  it("sent holds no client ids, groups of plain rules without type, and the limit only while on", () => {
    const entries: EditEntry[] = [
      rule({ field: "artist", op: "contains", value: "Mira" }),
      { type: "group", id: 99, match: "any", rules: [{ id: 100, field: "format", op: "is", value: "FLAC" }, { id: 101, field: "year", op: "is_set", value: 5 }] },
    ];
    const sent: SmartRules = toSmartRules(doc(entries, { limitOn: true, limitText: "25", sort: { by: "play_count", dir: "desc", live: false } }));
    expect(sent).toEqual({
      version: 1,
      match: "all",
      rules: [
        { type: "rule", field: "artist", op: "contains", value: "Mira" },
        { type: "group", match: "any", rules: [{ field: "format", op: "is", value: "FLAC" }, { field: "year", op: "is_set", value: null }] },
      ],
      sort: { by: "play_count", dir: "desc", limit: 25, live: false },
    });
    expect(JSON.stringify(sent)).not.toMatch(/"id"/);
    expect(toSmartRules(doc(entries, { limitOn: false, limitText: "25" })).sort.limit).toBeNull();
  });

  it("stored without sort members opens as artist, asc, no limit, live; a stored limit turns the switch on", () => {
    const stored = { version: 1, match: "any", rules: [{ type: "rule", field: "year", op: "is_set" }] } as unknown as SmartRules;
    const opened = fromSmartRules(stored);
    expect(opened.sort).toEqual({ by: "artist", dir: "asc", live: true });
    expect([opened.limitOn, opened.limitText, opened.match]).toEqual([false, "100", "any"]);
    expect(flatRules(opened.entries)[0]).toMatchObject({ field: "year", op: "is_set", value: null });
    const limited = fromSmartRules({ ...stored, sort: { by: "added", dir: "desc", limit: 40, live: false } });
    expect([limited.limitOn, limited.limitText]).toEqual([true, "40"]);
  });

  it("read back and sent again is the same document", () => {
    const stored: SmartRules = {
      version: 1,
      match: "any",
      rules: [
        { type: "rule", field: "duration", op: "between", value: [120, 300] },
        { type: "group", match: "all", rules: [{ field: "liked", op: "is", value: true }, { field: "label", op: "is_not", value: 4 }] },
      ],
      sort: { by: "year", dir: "desc", limit: 10, live: true },
    };
    expect(toSmartRules(fromSmartRules(stored))).toEqual(stored);
  });
});
