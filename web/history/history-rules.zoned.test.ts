// The History screen's days in the user's local time. This file runs once per zone (see
// vitest.config.ts); the dates are Berlin's clock changes of 2025 (30 March, 23 hours; 26 October,
// 25 hours), where bounds built from 24-hour days land an hour off a midnight. Every expectation
// is a local midnight, so it holds in each zone; in Berlin it catches the 24-hour step.
import { describe, expect, it } from "vitest";

import { dayKind, historyBounds, playOutcome, timelineItems } from "./history-rules";
import type { HistorySearch } from "./history-search";

const zone = process.env.TZ ?? "";
const local = (year: number, month: number, day: number, hour = 0, minute = 0) => new Date(year, month, day, hour, minute).getTime();
const hours = (ms: number) => ms / 3_600_000;

describe(`the history's range bounds in ${zone}`, () => {
  it.runIf(zone === "Europe/Berlin")("runs on Berlin's clock-change days", () => {
    expect(hours(local(2025, 9, 27) - local(2025, 9, 26))).toBe(25);
    expect(hours(local(2025, 2, 31) - local(2025, 2, 30))).toBe(23);
  });

  it.each<[string, HistorySearch, number, number | null, number | null]>([
    ["today on the 25-hour day ends at the next midnight, not at 23:00", { range: "today" }, local(2025, 9, 26, 12), local(2025, 9, 26), local(2025, 9, 27)],
    ["today on the 23-hour day starts and ends at midnights", { range: "today" }, local(2025, 2, 30, 12), local(2025, 2, 30), local(2025, 2, 31)],
    ["the last 7 days across the March change start 6 calendar days back", { range: "week" }, local(2025, 2, 31, 10), local(2025, 2, 25), local(2025, 3, 1)],
    ["the last 7 days across the October change", { range: "week" }, local(2025, 9, 29, 23, 30), local(2025, 9, 23), local(2025, 9, 30)],
    ["the last 30 days of an ordinary day start 29 calendar days back", { range: "month" }, local(2025, 5, 15, 8), local(2025, 4, 17), local(2025, 5, 16)],
    ["the last 30 days over both a month's end and the March change", { range: "month" }, local(2025, 3, 10, 8), local(2025, 2, 12), local(2025, 3, 11)],
    ["all time has no bounds", { range: "all", from: "2025-05-01" }, local(2025, 5, 15), null, null],
    ["a custom range given backwards is read swapped", { range: "custom", from: "2025-05-10", to: "2025-05-01" }, 0, local(2025, 4, 1), local(2025, 4, 11)],
    ["a custom end on the 25-hour day ends at the midnight after it", { range: "custom", from: "2025-10-20", to: "2025-10-26" }, 0, local(2025, 9, 20), local(2025, 9, 27)],
    ["a start that is no calendar date leaves the start open", { range: "custom", from: "2024-02-30", to: "2024-03-02" }, 0, null, local(2024, 2, 3)],
    ["an end that is no date leaves the end open", { range: "custom", from: "2024-02-29", to: "2024-13-01" }, 0, local(2024, 1, 29), null],
    ["no dates give no bounds", { range: "custom" }, 0, null, null],
  ])("%s", (_why, search, now, sinceMs, untilMs) => {
    expect(historyBounds(search, now)).toEqual({ sinceMs, untilMs });
  });
});

describe(`the history's days in ${zone}`, () => {
  const play = (startedAt: number) => ({ startedAt });
  const headings = (plays: { startedAt: number }[], now: number) =>
    timelineItems(plays).flatMap((item) => (item.kind === "day" ? [dayKind(item.dayStart, now)] : []));

  it.each<[string, number, number[], string[]]>([
    ["00:10 today and 23:50 yesterday fall in two groups", local(2025, 5, 15, 9), [local(2025, 5, 15, 0, 10), local(2025, 5, 14, 23, 50)], ["today", "yesterday"]],
    ["the day after the 25-hour day: yesterday is 26 October", local(2025, 9, 27, 0, 30), [local(2025, 9, 27, 0, 5), local(2025, 9, 26, 0, 30), local(2025, 9, 26, 23, 40), local(2025, 9, 25, 23, 0)].sort((a, b) => b - a), ["today", "yesterday", "earlier"]],
    ["the day after the 23-hour day: yesterday is 30 March, not 29", local(2025, 2, 31, 0, 30), [local(2025, 2, 30, 0, 30), local(2025, 2, 29, 23, 30)], ["yesterday", "earlier"]],
    ["plays of one day make one group, however many", local(2025, 5, 15, 20), [local(2025, 5, 15, 19), local(2025, 5, 15, 12), local(2025, 5, 15, 0, 1)], ["today"]],
  ])("%s", (_why, now, startedAt, expected) => {
    expect(headings(startedAt.map(play), now)).toEqual(expected);
  });

  it("puts each heading before the plays of its day, at that day's local midnight", () => {
    const items = timelineItems([play(local(2025, 9, 26, 23, 30)), play(local(2025, 9, 26, 1)), play(local(2025, 9, 25, 22))]);
    expect(items.map((item) => (item.kind === "day" ? `day ${item.dayStart}` : "play"))).toEqual([`day ${local(2025, 9, 26)}`, "play", "play", `day ${local(2025, 9, 25)}`, "play"]);
  });
});

describe("a play's outcome", () => {
  it.each([
    [true, true, "completed"],
    [true, false, "completed"],
    [false, true, "skipped"],
    [false, false, "partial"],
  ] as const)("completed %s, skipped %s: %s", (completed, skipped, outcome) => {
    expect(playOutcome({ completed, skipped })).toBe(outcome);
  });
});
