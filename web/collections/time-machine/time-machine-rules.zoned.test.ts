// The time machine's calendar and chart rules in the user's local time. This file runs once per
// zone (see vitest.config.ts: São Paulo, Berlin, Auckland), each time on the day after that
// zone's summer-time change, where a 24-hour step or `ms / 86,400,000` lands off a midnight.
import { describe, expect, it } from "vitest";

import { activityBars, barHeight, busiestTimes, heatLevel, hourName, weekdayName } from "./time-machine-charts";
import { addDays, dayNumber, isoDate, parseDate, periodRange, reachesToday, startOfDay, startOfNextDay } from "./time-machine-range";

// The day each zone changed its clocks (São Paulo before 2019, when it stopped doing so).
const changes: Record<string, [number, number, number]> = {
  "America/Sao_Paulo": [2018, 10, 4],
  "Europe/Berlin": [2024, 2, 31],
  "Pacific/Auckland": [2024, 8, 29],
};
const zone = process.env.TZ ?? "";
const change = changes[zone];
const [y, m, d] = change ?? [2024, 2, 31];
/** 10:00 local on the day after the change. */
const now = new Date(y, m, d + 1, 10).getTime();
const local = (year: number, month: number, day: number, hour = 0, minute = 0) => new Date(year, month, day, hour, minute).getTime();
const utcDay = (year: number, month: number, day: number) => Date.UTC(year, month, day) / 86_400_000;

describe(`the local calendar in ${zone}`, () => {
  it("runs in a zone whose clock changed on that day", () => {
    expect(change, `TZ=${zone} is not one of the zones of this file`).toBeDefined();
    expect(new Date(y, m, d - 1, 12).getTimezoneOffset()).not.toBe(new Date(y, m, d + 1, 12).getTimezoneOffset());
  });

  it.each<[string, Parameters<typeof periodRange>[0], number | null, number | null]>([
    ["a custom range given backwards is swapped and ends after its last day", { period: "custom", from: "2024-05-10", to: "2024-05-01" }, local(2024, 4, 1), local(2024, 4, 11)],
    ["only a start: no end", { period: "custom", from: "2024-05-10" }, local(2024, 4, 10), null],
    ["no dates: everything", { period: "custom" }, null, null],
    ["an unreadable side is open", { period: "custom", from: "2024-02-30", to: "2024-03-02" }, null, local(2024, 2, 3)],
    ["all time has no bounds", { period: "all" }, null, null],
    ["the last 7 days start 6 calendar days back, across the change", { period: "week" }, local(y, m, d - 5), local(y, m, d + 2)],
    ["the last 30 days start 29 calendar days back", { period: "month" }, local(y, m, d - 28), local(y, m, d + 2)],
    ["the last 365 days start 364 calendar days back", { period: "year" }, local(y, m, d + 1 - 364), local(y, m, d + 2)],
  ])("%s", (_why, search, fromMs, toMs) => {
    const range = periodRange(search, now);
    expect(range).toEqual({ fromMs, toMs });
    for (const bound of [range.fromMs, range.toMs]) {
      if (bound !== null) expect([new Date(bound).getHours(), new Date(bound).getMinutes()]).toEqual([0, 0]);
    }
  });

  it.each<[string, number | null]>([
    ["2024-02-29", local(2024, 1, 29)],
    ["2023-02-29", null],
    ["2024-02-30", null],
    ["2024-13-01", null],
    ["2024-2-01", null],
    [" 2024-02-01", null],
    ["2024-02-01T00:00", null],
    ["0099-06-15", new Date(local(2000, 5, 15)).setFullYear(99)],
    [`${y}-${String(m + 1).padStart(2, "0")}-${String(d).padStart(2, "0")}`, local(y, m, d)],
  ])("parses %j by hand, as local midnight of a real date", (text, expected) => {
    expect(parseDate(text)).toBe(expected);
  });

  it("counts day numbers from the local date: 23:30 and 00:30 either side of midnight differ by one", () => {
    for (const day of [d - 1, d, d + 1]) {
      const before = local(y, m, day, 23, 30);
      const after = local(y, m, day + 1, 0, 30);
      expect(dayNumber(before)).toBe(utcDay(y, m, day));
      expect(dayNumber(after) - dayNumber(before)).toBe(1);
    }
  });

  it("steps days by the calendar: each step lands on the first moment of its day", () => {
    for (let step = -3; step <= 3; step++) {
      const midnight = addDays(now, step);
      // São Paulo's change day had no 00:00: it began at 01:00.
      expect(dayNumber(midnight - 1)).toBe(dayNumber(midnight) - 1);
      expect(dayNumber(midnight)).toBe(utcDay(y, m, d + 1 + step));
    }
    expect(startOfNextDay(local(y, m, d - 1, 12))).toBe(local(y, m, d));
    expect(startOfDay(local(y, m, d, 23, 59))).toBe(local(y, m, d));
  });

  it.each<[string, Parameters<typeof periodRange>[0], boolean]>([
    ["a custom range that ended last week", { period: "custom", from: "2018-01-01", to: "2018-01-07" }, false],
    ["a custom range with no end", { period: "custom", from: "2018-01-01" }, true],
    ["a custom range ending today", { period: "custom", from: "2018-01-01", to: isoDate(now) }, true],
    ["the last 7 days", { period: "week" }, true],
    ["all time", { period: "all" }, true],
  ])("the current streak shows for %s: %s", (_why, search, shown) => {
    expect(reachesToday(periodRange(search, now), now)).toBe(shown);
  });
});

describe(`the activity bars in ${zone}`, () => {
  it("gives the last 30 days 30 daily bars, days without plays at no height", () => {
    const range = periodRange({ period: "month" }, now);
    const today = dayNumber(now);
    const activity = activityBars([{ day: today - 3, plays: 4, listenMs: 1000 }], range.fromMs, range.toMs);
    expect(activity.unit).toBe("day");
    expect(activity.bars).toHaveLength(30);
    expect(activity.bars.at(-1)!.day).toBe(today);
    expect(activity.bars.filter((bar) => bar.height > 0).map((bar) => bar.day)).toEqual([today - 3]);
  });

  it("gives the last 365 days 12 or 13 monthly bars, each month's days summed", () => {
    const range = periodRange({ period: "year" }, now);
    const first = dayNumber(range.fromMs!);
    const activity = activityBars(
      [
        { day: first, plays: 1, listenMs: 10 },
        { day: first + 1, plays: 2, listenMs: 20 },
      ],
      range.fromMs,
      range.toMs,
    );
    expect(activity.unit).toBe("month");
    expect([12, 13]).toContain(activity.bars.length);
    expect(activity.bars[0]).toMatchObject({ plays: 3, listenMs: 30, height: 100 });
  });

  it("draws all time from the first entry's day to the last one's", () => {
    const activity = activityBars(
      [
        { day: utcDay(2004, 0, 15), plays: 1, listenMs: 1 },
        { day: utcDay(2023, 11, 2), plays: 1, listenMs: 1 },
      ],
      null,
      null,
    );
    expect(activity.bars).toHaveLength(240);
    expect([activity.bars[0]!.key, activity.bars.at(-1)!.key]).toEqual(["2004-01", "2023-12"]);
  });

  it.each<[string, number, number, number]>([
    ["1 play beside a peak of 200 still shows", 1, 200, 2],
    ["half the peak is half the height", 100, 200, 50],
    ["the peak is full height", 200, 200, 100],
    ["no plays has no bar", 0, 200, 0],
  ])("%s", (_why, plays, peak, height) => {
    expect(barHeight(plays, peak)).toBe(height);
  });
});

describe(`the listening clock in ${zone}`, () => {
  it.each<[string, number, number, number]>([
    ["a quarter of the peak (square root 0.5 is not above 0.5)", 25, 100, 2],
    ["just above a quarter", 26, 100, 3],
    ["a sixteenth (square root 0.25 is not above 0.25)", 1, 16, 1],
    ["the peak", 9, 9, 4],
    ["square root 0.75 is not above 0.75", 9, 16, 3],
    ["no plays", 0, 9, 0],
    ["nothing played at all", 0, 0, 0],
  ])("a cell at %s is level %s", (_why, plays, peak, level) => {
    expect(heatLevel(plays, peak)).toBe(level);
  });

  it("orders the busiest times by plays, then weekday, then hour: Monday 21:00 before Tuesday 09:00", () => {
    const heatmap = new Array<number>(168).fill(0);
    heatmap[1 * 24 + 9] = 5; // Tuesday 09:00
    heatmap[0 * 24 + 21] = 5; // Monday 21:00
    heatmap[6 * 24 + 23] = 9; // Sunday 23:00, most of all
    heatmap[0 * 24 + 22] = 1;
    expect(busiestTimes(heatmap).map((cell) => [cell.weekday, cell.hour, cell.plays])).toEqual([
      [6, 23, 9],
      [0, 21, 5],
      [1, 9, 5],
    ]);
    expect(busiestTimes(new Array<number>(168).fill(0))).toEqual([]);
  });

  it("names weekday 0 Monday and hours as the language writes them", () => {
    expect([0, 6].map((n) => weekdayName(n, "long", "en"))).toEqual(["Monday", "Sunday"]);
    expect(weekdayName(0, "long", "pt-BR")).toBe("segunda-feira");
    expect([hourName(21, "long", "en"), hourName(6, "short", "en")]).toEqual(["9:00 PM", "6 AM"]);
    expect(hourName(21, "long", "pt-BR")).toBe("21:00");
  });
});
