// The History screen's plain rules in the user's local time: a range turned into the bounds the
// core is asked for, the day a play falls on and that day's heading, and a play's outcome. Days
// are local calendar dates, stepped by date, never by 24 hours: on the day a clock changes a day
// is 23 or 25 hours long, and a 24-hour step would cut off or add an hour.
import { addDays, parseDate, startOfDay, startOfNextDay } from "../collections/time-machine/time-machine-range";
import type { HistorySearch } from "./history-search";

/** Plays that started at or after `sinceMs` and before `untilMs`; null is open on that side. */
export interface HistoryBounds {
  sinceMs: number | null;
  untilMs: number | null;
}

/** Calendar days before today where each sliding range starts. */
const lookBack = { today: 0, week: 6, month: 29 } as const;

/** The bounds of the search's range at `now`. A custom range given backwards is read swapped; a
 * date that is missing or not a real calendar date leaves its side open. */
export function historyBounds(search: Pick<HistorySearch, "range" | "from" | "to">, now: number): HistoryBounds {
  switch (search.range) {
    case "all":
      return { sinceMs: null, untilMs: null };
    case "custom": {
      let from = search.from === undefined ? null : parseDate(search.from);
      let to = search.to === undefined ? null : parseDate(search.to);
      if (from !== null && to !== null && from > to) [from, to] = [to, from];
      return { sinceMs: from, untilMs: to === null ? null : startOfNextDay(to) };
    }
    default:
      return { sinceMs: addDays(now, -lookBack[search.range]), untilMs: startOfNextDay(now) };
  }
}

/** What the history list is read with: the cache key's filter and the page arguments' filter. */
export interface HistoryFilter extends HistoryBounds {
  /** The trimmed search text, null when there is none. */
  text: string | null;
}

export function historyFilter(search: HistorySearch, now: number): HistoryFilter {
  const text = search.q?.trim() ?? "";
  return { text: text === "" ? null : text, ...historyBounds(search, now) };
}

/** Whether the filter narrows the history at all. */
export const isFiltered = (filter: HistoryFilter) => filter.text !== null || filter.sinceMs !== null || filter.untilMs !== null;

export type DayKind = "today" | "yesterday" | "earlier";

/** How a day's heading names the local day that starts at `dayStart`: the day starting 12 hours
 * before today's start is yesterday, whatever the length of either day. */
export function dayKind(dayStart: number, now: number): DayKind {
  const today = startOfDay(now);
  if (dayStart === today) return "today";
  if (dayStart === startOfDay(today - 12 * 3_600_000)) return "yesterday";
  return "earlier";
}

export type PlayOutcome = "completed" | "skipped" | "partial";

/** A play's outcome, in the order of precedence completed, skipped, partial. */
export function playOutcome(play: { completed: boolean; skipped: boolean }): PlayOutcome {
  if (play.completed) return "completed";
  if (play.skipped) return "skipped";
  return "partial";
}

export type TimelineItem<E> = { kind: "day"; dayStart: number } | { kind: "play"; play: E };

/** The plays (newest first) under a heading for each run of plays of the same local day. */
export function timelineItems<E extends { startedAt: number }>(plays: readonly E[]): TimelineItem<E>[] {
  const items: TimelineItem<E>[] = [];
  let day: number | null = null;
  for (const play of plays) {
    const start = startOfDay(play.startedAt);
    if (start !== day) {
      day = start;
      items.push({ kind: "day", dayStart: start });
    }
    items.push({ kind: "play", play });
  }
  return items;
}

/** The date fields bound each other: a From after Until is taken as Until, and the other way. */
export function boundedDate(side: "from" | "to", value: string, other: string | undefined): string {
  if (value === "" || other === undefined || parseDate(value) === null || parseDate(other) === null) return value;
  if (side === "from") return value > other ? other : value;
  return value < other ? other : value;
}
