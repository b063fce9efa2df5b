import { describe, expect, it } from "vitest";

import { formatDate } from "../i18n/formatters";
import { translate } from "../i18n/translate";
import type { SmartRules } from "../ipc/generated/wire-types";
import { smartSummaryParts } from "./smart-rules-summary";

const t = (key: string, values?: Record<string, unknown>) => translate(`screens.playlist_detail.${key}`, values);
const rule = { type: "rule", field: "title", op: "contains", value: "a" } as const;
const group = { type: "group", match: "any", rules: [{ field: "year", op: "gt", value: 2000 }, { field: "liked", op: "is", value: true }] } as const;
const doc = (changes: Partial<SmartRules>, sort: Partial<SmartRules["sort"]> = {}): SmartRules =>
  ({ version: 1, match: "all", rules: [], ...changes, sort: { by: "artist", dir: "asc", limit: null, live: true, ...sort } }) as SmartRules;
const updatedAt = Date.UTC(2025, 2, 14, 12);

describe("the rules in a line", () => {
  it.each<[string, SmartRules, string[]]>([
    ["no rules match every track", doc({}), ["Matches every track", "Sorted by Artist, ascending", "Updates automatically"]],
    ["one rule, all", doc({ rules: [rule] }), ["Matches 1 rule", "Sorted by Artist, ascending", "Updates automatically"]],
    ["any of three, a group counted once", doc({ match: "any", rules: [rule, group, rule] } as never, { by: "play_count", dir: "desc" }), ["Matches any of 3 rules", "Sorted by Plays, descending", "Updates automatically"]],
    ["the limit", doc({ rules: [rule, rule] }, { limit: 1500 }), ["Matches all 2 rules", "Sorted by Artist, ascending", "First 1,500 only", "Updates automatically"]],
    ["a snapshot names when it was taken", doc({}, { live: false }), ["Matches every track", "Sorted by Artist, ascending", `Snapshot taken ${formatDate(updatedAt, "medium")}`]],
  ])("%s", (_why, rules, parts) => {
    expect(smartSummaryParts(rules, updatedAt, t, translate)).toEqual(parts);
  });
});
