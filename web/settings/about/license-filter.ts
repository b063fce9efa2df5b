// The licence list's rules: the summary (each licence expression with its count, most first, then
// by expression in the locale's order), the filter (trimmed, lower-cased, matched against the name
// and the licence) and the at most 100 rows drawn.
import type { LicenseEntry } from "virtual:zuno-license-list";

export const shownRowLimit = 100;

export interface LicenseCount {
  license: string;
  count: number;
}

export function licenseSummary(list: readonly LicenseEntry[], collator: Intl.Collator): LicenseCount[] {
  const counts = new Map<string, number>();
  for (const { license } of list) counts.set(license, (counts.get(license) ?? 0) + 1);
  return [...counts]
    .map(([license, count]) => ({ license, count }))
    .sort((a, b) => b.count - a.count || collator.compare(a.license, b.license));
}

export interface LicenseMatches {
  /** Undefined while the filter is blank (every row is listed). */
  count: number | undefined;
  rows: readonly LicenseEntry[];
}

export function filterLicenses(list: readonly LicenseEntry[], filter: string): LicenseMatches {
  const needle = filter.trim().toLowerCase();
  if (needle === "") return { count: undefined, rows: list.slice(0, shownRowLimit) };
  const matches = list.filter(({ name, license }) => name.toLowerCase().includes(needle) || license.toLowerCase().includes(needle));
  return { count: matches.length, rows: matches.slice(0, shownRowLimit) };
}

/** The status line under the filter: empty while it is blank. */
export function matchLine(count: number | undefined): { key: string; values?: Record<string, number> } | null {
  if (count === undefined) return null;
  if (count === 0) return { key: "no_match" };
  if (count > shownRowLimit) return { key: "too_many", values: { shown: shownRowLimit, count } };
  return { key: "match_count", values: { count } };
}
