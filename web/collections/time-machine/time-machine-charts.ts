// The time machine's charts as plain values: the activity bars (a bar per day up to 62 days, a
// bar per calendar month beyond), the listening clock's heat levels and busiest times, the width
// of a top list's bar, and the weekday and hour names of the clock.
import { dateOfDay, dayNumber } from "./time-machine-range";

export interface ReportDay {
  day: number;
  plays: number;
  listenMs: number;
}

export interface ActivityBar {
  /** YYYY-MM-DD for a day bar, YYYY-MM for a month bar. */
  key: string;
  /** The bar's first day. */
  day: number;
  plays: number;
  listenMs: number;
  /** Percent of the chart's height; 0 for a bar without plays. */
  height: number;
}

export interface Activity {
  unit: "day" | "month";
  bars: ActivityBar[];
  peak: number;
}

/** The longest span, in days, still drawn as one bar per day. */
export const maxDailySpan = 62;
/** A bar with plays is never drawn lower than this, in percent. */
export const minBarHeight = 2;

const pad = (value: number, width: number) => String(value).padStart(width, "0");

function monthStartDay(year: number, month: number): number {
  const date = new Date(0);
  date.setUTCFullYear(year, month, 1);
  return Math.round(date.getTime() / 86_400_000);
}

/** The bars of a report's days over the range (an open side ends at the first or last entry). */
export function activityBars(days: readonly ReportDay[], fromMs: number | null, toMs: number | null): Activity {
  const first = fromMs !== null ? dayNumber(fromMs) : days[0]?.day;
  const last = toMs !== null ? dayNumber(toMs - 1) : days.at(-1)?.day;
  if (first === undefined || last === undefined || last < first) return { unit: "day", bars: [], peak: 0 };
  let unit: Activity["unit"];
  let bars: Omit<ActivityBar, "height">[];
  if (last - first + 1 <= maxDailySpan) {
    unit = "day";
    const byDay = new Map(days.map((entry) => [entry.day, entry]));
    bars = [];
    for (let day = first; day <= last; day++) {
      const entry = byDay.get(day);
      const date = dateOfDay(day);
      bars.push({ key: `${pad(date.year, 4)}-${pad(date.month + 1, 2)}-${pad(date.day, 2)}`, day, plays: entry?.plays ?? 0, listenMs: entry?.listenMs ?? 0 });
    }
  } else {
    unit = "month";
    const start = dateOfDay(first);
    const end = dateOfDay(last);
    const months = (end.year - start.year) * 12 + (end.month - start.month) + 1;
    bars = Array.from({ length: months }, (_, i) => {
      const year = start.year + Math.floor((start.month + i) / 12);
      const month = (start.month + i) % 12;
      return { key: `${pad(year, 4)}-${pad(month + 1, 2)}`, day: monthStartDay(year, month), plays: 0, listenMs: 0 };
    });
    for (const entry of days) {
      if (entry.day < first || entry.day > last) continue;
      const date = dateOfDay(entry.day);
      const bar = bars[(date.year - start.year) * 12 + (date.month - start.month)];
      if (!bar) continue;
      bar.plays += entry.plays;
      bar.listenMs += entry.listenMs;
    }
  }
  const peak = bars.reduce((most, bar) => Math.max(most, bar.plays), 0);
  return { unit, peak, bars: bars.map((bar) => ({ ...bar, height: barHeight(bar.plays, peak) })) };
}

/** A bar's height in percent of the peak: at least 2 with plays, 0 without. */
export function barHeight(plays: number, peak: number): number {
  if (plays <= 0 || peak <= 0) return 0;
  return Math.max(minBarHeight, (plays / peak) * 100);
}

export type HeatLevel = 0 | 1 | 2 | 3 | 4;

/** A clock cell's level: by the square root of its share of the peak, each step strictly above. */
export function heatLevel(plays: number, peak: number): HeatLevel {
  if (plays <= 0 || peak <= 0) return 0;
  const root = Math.sqrt(plays / peak);
  if (root > 0.75) return 4;
  if (root > 0.5) return 3;
  if (root > 0.25) return 2;
  return 1;
}

export interface ClockCell {
  weekday: number;
  hour: number;
  plays: number;
}

/** The cells with plays, most first, then by weekday (Monday first) and hour; the first `count`. */
export function busiestTimes(heatmap: readonly number[], count = 3): ClockCell[] {
  const cells: ClockCell[] = [];
  heatmap.forEach((plays, index) => {
    if (plays > 0) cells.push({ weekday: Math.floor(index / 24), hour: index % 24, plays });
  });
  // The index order is weekday then hour, so a stable sort by plays keeps it among equals.
  cells.sort((a, b) => b.plays - a.plays);
  return cells.slice(0, count);
}

/** A top list row's bar width in percent of the list's most plays (counted as at least 1). */
export function topBarWidth(plays: number, most: number): number {
  return (plays / Math.max(1, most)) * 100;
}

// One formatter per language and form: the clock names 168 cells in every draw.
const nameFormats = new Map<string, Intl.DateTimeFormat>();

function nameFormat(language: string, form: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${language}|${form}`;
  let format = nameFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(language, options);
    nameFormats.set(key, format);
  }
  return format;
}

/** Weekday n (0 = Monday) as the language names it: the weekday of 1 January 2024 + n days. */
export function weekdayName(weekday: number, style: "long" | "short", language: string): string {
  return nameFormat(language, `weekday-${style}`, { weekday: style }).format(new Date(2024, 0, 1 + weekday));
}

/** An hour as the language writes it: the bare hour, or with two-digit minutes in the long form. */
export function hourName(hour: number, style: "long" | "short", language: string): string {
  const options: Intl.DateTimeFormatOptions = style === "long" ? { hour: "numeric", minute: "2-digit" } : { hour: "numeric" };
  return nameFormat(language, `hour-${style}`, options).format(new Date(2024, 0, 1, hour));
}
