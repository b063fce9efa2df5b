// The smart rules' dates in the user's local time. This file runs once per zone (see
// vitest.config.ts). The clocks stand on the day after a change to or from summer time (Berlin
// on 1 April and 28 October 2024; São Paulo on 5 November and 18 February 2018, before it stopped
// changing), where a start made of 30 × 24-hour days lands an hour off a midnight.
import { describe, expect, it } from "vitest";

import { defaultValue, endOfLocalDay, formatLocalDay, localMidnight, parseLocalDay, withOp, type EditRule } from "./smart-rules";

const zone = process.env.TZ ?? "";
const local = (year: number, month: number, day: number, hour = 0, minute = 0, second = 0, ms = 0) =>
  new Date(year, month, day, hour, minute, second, ms).getTime();

const isLocalMidnight = (ms: number) => {
  const date = new Date(ms);
  return date.getHours() === 0 && date.getMinutes() === 0 && date.getSeconds() === 0 && date.getMilliseconds() === 0;
};

describe(`local days in ${zone}`, () => {
  it("reads YYYY-MM-DD as a local day, never as UTC, and refuses days that do not exist", () => {
    expect(parseLocalDay("2024-03-01")).toBe(local(2024, 2, 1));
    expect(parseLocalDay("2024-02-29")).toBe(local(2024, 1, 29));
    // A year below 100 is that year, not 19xx.
    expect(new Date(parseLocalDay("0001-12-03")).getFullYear()).toBe(1);
    for (const text of ["2023-02-29", "2024-13-01", "2024-3-1", "", "yesterday"]) expect(parseLocalDay(text), text).toBeNaN();
    expect(formatLocalDay(local(2024, 2, 31, 23, 59, 59, 999))).toBe("2024-03-31");
    expect(formatLocalDay(Number.NaN)).toBe("");
  });

  it("a range from 2024-03-01 to 2024-03-31 is the midnight of 1 March to 23:59:59.999 of 31 March", () => {
    const range = [parseLocalDay("2024-03-01"), endOfLocalDay(parseLocalDay("2024-03-31"))];
    expect(range).toEqual([local(2024, 2, 1), local(2024, 2, 31, 23, 59, 59, 999)]);
  });

  it.each([
    ["the day after Berlin's spring change", local(2024, 3, 1, 15)],
    ["the day after Berlin's autumn change", local(2024, 9, 28, 9)],
    ["the day after São Paulo's spring change", local(2018, 10, 5, 12)],
    ["the day after São Paulo's last autumn change", local(2018, 1, 18, 12)],
  ])("on %s the default range starts 30 calendar days back at a local midnight", (_why, now) => {
    const rule: EditRule = { id: 1, field: "added", op: "in_last_days", value: 30 };
    const range = withOp(rule, "between", now).value as [number, number];
    expect(isLocalMidnight(range[0])).toBe(true);
    const start = new Date(now);
    start.setDate(start.getDate() - 30);
    expect(formatLocalDay(range[0])).toBe(formatLocalDay(start.getTime()));
    expect(range[1]).toBe(endOfLocalDay(now));
    expect(defaultValue("last_played", "before", now)).toBe(localMidnight(now));
    expect(isLocalMidnight(defaultValue("added", "after", now) as number)).toBe(true);
  });
});
