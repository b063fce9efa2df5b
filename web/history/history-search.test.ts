import { describe, expect, it } from "vitest";

import { boundedDate } from "./history-rules";
import { changedHistorySearch, validateHistorySearch, type HistorySearch } from "./history-search";

describe("the History screen's address", () => {
  it.each<[string, Record<string, unknown>, HistorySearch]>([
    ["an unknown range is all time", { range: "year", q: "abba" }, { range: "all", q: "abba" }],
    ["empty texts are dropped, long ones cut to 200", { range: "custom", q: "", from: "x".repeat(250) }, { range: "custom", from: "x".repeat(200) }],
    ["a number is no text", { range: "week", to: 20250101 }, { range: "week" }],
  ])("validates: %s", (_why, raw, valid) => {
    expect(validateHistorySearch(raw)).toEqual(valid);
  });

  it.each<[string, HistorySearch, Partial<HistorySearch>, HistorySearch]>([
    ["a new range keeps the text and the dates", { range: "custom", q: "glow", from: "2025-05-01" }, { range: "week" }, { range: "week", q: "glow", from: "2025-05-01" }],
    ["an emptied text is dropped", { range: "today", q: "glow" }, { q: "" }, { range: "today" }],
    ["a cleared date is dropped, the other kept", { range: "custom", from: "2025-05-01", to: "2025-05-09" }, { to: "" }, { range: "custom", from: "2025-05-01" }],
  ])("a change: %s", (_why, current, change, next) => {
    expect(changedHistorySearch(current, change)).toEqual(next);
  });
});

describe("the two date fields", () => {
  it.each<[string, "from" | "to", string, string | undefined, string]>([
    ["From after Until is taken as Until", "from", "2025-05-20", "2025-05-10", "2025-05-10"],
    ["Until before From is taken as From", "to", "2025-05-01", "2025-05-10", "2025-05-10"],
    ["a From before Until stays", "from", "2025-05-01", "2025-05-10", "2025-05-01"],
    ["without the other date, anything goes", "from", "2025-05-20", undefined, "2025-05-20"],
    ["a cleared field stays cleared", "to", "", "2025-05-10", ""],
  ])("%s", (_why, side, value, other, kept) => {
    expect(boundedDate(side, value, other)).toBe(kept);
  });
});
