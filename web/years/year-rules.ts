// The years screen's rules: decades from the rows of `years_list`, the selection the address
// names, and the range of years it covers.
import type { YearRowDto } from "../ipc/generated/wire-types";

export interface Decade {
  start: number;
  trackCount: number;
  /** Newest first. */
  years: YearRowDto[];
}

export const decadeOf = (year: number) => Math.floor(year / 10) * 10;

/** The decades of the years, newest first, each with its years newest first. */
export function decadesOf(rows: readonly YearRowDto[]): Decade[] {
  const byStart = new Map<number, Decade>();
  for (const row of rows) {
    const start = decadeOf(row.year);
    const decade = byStart.get(start) ?? { start, trackCount: 0, years: [] };
    decade.trackCount += row.trackCount;
    decade.years.push(row);
    byStart.set(start, decade);
  }
  const decades = [...byStart.values()].sort((a, b) => b.start - a.start);
  for (const decade of decades) decade.years.sort((a, b) => b.year - a.year);
  return decades;
}

export interface YearSelection {
  decade: Decade;
  year: number | null;
  yearMin: number;
  yearMax: number;
}

/** The decade `decade` names (else the newest) and `year` when it lies in it; none without years. */
export function yearSelection(decades: readonly Decade[], search: { decade?: number; year?: number }): YearSelection | null {
  const decade = decades.find((each) => each.start === search.decade) ?? decades[0];
  if (!decade) return null;
  const year = search.year !== undefined && decadeOf(search.year) === decade.start ? search.year : null;
  return year === null ? { decade, year, yearMin: decade.start, yearMax: decade.start + 9 } : { decade, year, yearMin: year, yearMax: year };
}
