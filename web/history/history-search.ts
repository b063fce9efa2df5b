// The search parameters of the History screen, cleaned before the screen sees them, and how a
// filter change writes them back: the new values over the old, empty ones dropped.
import { enumParam, textParam } from "../ui/search-rules";

export type HistoryRange = "all" | "today" | "week" | "month" | "custom";

export const historyRanges: readonly HistoryRange[] = ["all", "today", "week", "month", "custom"];

export interface HistorySearch {
  range: HistoryRange;
  q?: string;
  from?: string;
  to?: string;
}

/** `range`: one of the five, `all` by default; `q`, `from`, `to`: text parameters. */
export function validateHistorySearch(search: Record<string, unknown>): HistorySearch {
  const valid: HistorySearch = { range: enumParam(search.range, historyRanges, "all") };
  for (const key of ["q", "from", "to"] as const) {
    const value = textParam(search[key]);
    if (value !== undefined) valid[key] = value;
  }
  return valid;
}

/** The address after a filter change: the other parameters kept, empty ones dropped. */
export function changedHistorySearch(current: HistorySearch, change: Partial<HistorySearch>): HistorySearch {
  const merged = { ...current, ...change };
  const next: HistorySearch = { range: merged.range };
  for (const key of ["q", "from", "to"] as const) {
    const value = merged[key];
    if (value !== undefined && value !== "") next[key] = value;
  }
  return next;
}
