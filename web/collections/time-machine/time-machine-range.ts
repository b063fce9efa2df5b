// The time machine's calendar in local time: local midnights, day numbers (a local calendar date
// counted as days since 1970-01-01, as the core counts its report's days), dates typed as
// YYYY-MM-DD, and a period turned into the millisecond range the report is asked for. Days are
// stepped by calendar date, never by 24 hours, so a summer-time change cannot shift a midnight.

export type TimeMachinePeriod = "week" | "month" | "year" | "all" | "custom";

export interface TimeMachineSearch {
  period: TimeMachinePeriod;
  from?: string;
  to?: string;
}

/** Plays that started in [fromMs, toMs); null is open on that side. */
export interface TimeMachineRange {
  fromMs: number | null;
  toMs: number | null;
}

const dayMs = 86_400_000;

/** The local midnight of year, month (0-based) and day, days past the month's end rolling over. */
function localMidnight(year: number, month: number, day: number): number {
  const date = new Date(2000, 0, 1);
  // setFullYear, not the constructor: the constructor reads years 0 to 99 as 1900 to 1999.
  date.setFullYear(year, month, day);
  date.setHours(0, 0, 0, 0);
  return date.getTime();
}

/** The local midnight of the day `ms` falls on. */
export function startOfDay(ms: number): number {
  const date = new Date(ms);
  return localMidnight(date.getFullYear(), date.getMonth(), date.getDate());
}

/** The local midnight `days` calendar days after the day of `ms` (before it when negative). */
export function addDays(ms: number, days: number): number {
  const date = new Date(ms);
  return localMidnight(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** The local midnight that ends the day of `ms`. */
export function startOfNextDay(ms: number): number {
  return addDays(ms, 1);
}

/** The local midnight of a YYYY-MM-DD text naming a real calendar date; null for anything else. */
export function parseDate(text: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const ms = localMidnight(year, month, day);
  const date = new Date(ms);
  // A day past the month's end (2024-02-30) rolls into the next month: no such date.
  if (date.getFullYear() !== year || date.getMonth() !== month || date.getDate() !== day) return null;
  return ms;
}

function utcDayNumber(year: number, month: number, day: number): number {
  const date = new Date(0);
  date.setUTCFullYear(year, month, day);
  return Math.round(date.getTime() / dayMs);
}

/** The local calendar date of `ms` as days since 1970-01-01 (that date counted as a UTC day). */
export function dayNumber(ms: number): number {
  const date = new Date(ms);
  return utcDayNumber(date.getFullYear(), date.getMonth(), date.getDate());
}

export interface CalendarDate {
  year: number;
  /** 0-based. */
  month: number;
  day: number;
}

/** The calendar date a day number names. */
export function dateOfDay(day: number): CalendarDate {
  const date = new Date(day * dayMs);
  return { year: date.getUTCFullYear(), month: date.getUTCMonth(), day: date.getUTCDate() };
}

/** The local midnight of a day number, for formatting it as a date. */
export function localDateOfDay(day: number): Date {
  const { year, month, day: dayOfMonth } = dateOfDay(day);
  return new Date(localMidnight(year, month, dayOfMonth));
}

const pad = (value: number, width: number) => String(value).padStart(width, "0");

/** YYYY-MM-DD of a day number. */
export function isoDateOfDay(day: number): string {
  const date = dateOfDay(day);
  return `${pad(date.year, 4)}-${pad(date.month + 1, 2)}-${pad(date.day, 2)}`;
}

/** YYYY-MM-DD of the local date of `ms`, as a date field shows it. */
export function isoDate(ms: number): string {
  return isoDateOfDay(dayNumber(ms));
}

const lookBack: Record<"week" | "month" | "year", number> = { week: 6, month: 29, year: 364 };

/** The range of a period at `now`; a custom period's unreadable date leaves that side open. */
export function periodRange(search: TimeMachineSearch, now: number): TimeMachineRange {
  switch (search.period) {
    case "all":
      return { fromMs: null, toMs: null };
    case "custom": {
      let from = search.from === undefined ? null : parseDate(search.from);
      let to = search.to === undefined ? null : parseDate(search.to);
      if (from !== null && to !== null && from > to) [from, to] = [to, from];
      return { fromMs: from, toMs: to === null ? null : startOfNextDay(to) };
    }
    default:
      return { fromMs: addDays(now, -lookBack[search.period]), toMs: startOfNextDay(now) };
  }
}

/** Whether the range runs into today: no end, or an end after today's midnight. */
export function reachesToday(range: TimeMachineRange, now: number): boolean {
  return range.toMs === null || range.toMs > startOfDay(now);
}

/** The address after a change: the new values over the old, empty ones dropped. */
export function changedSearch(current: TimeMachineSearch, change: Partial<TimeMachineSearch>): TimeMachineSearch {
  const merged = { ...current, ...change };
  const next: TimeMachineSearch = { period: merged.period };
  if (merged.from !== undefined && merged.from !== "") next.from = merged.from;
  if (merged.to !== undefined && merged.to !== "") next.to = merged.to;
  return next;
}
