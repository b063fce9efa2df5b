// The search parameters of the years screen, cleaned before the screen sees them.
import { numberParam } from "../ui/search-rules";

type Raw = Record<string, unknown>;

const yearParam = (value: unknown): number | undefined => {
  const year = numberParam(value);
  return year !== undefined && Number.isInteger(year) && year >= 1 && year <= 9999 ? year : undefined;
};

/** `decade` and `year`, each only when a whole number from 1 to 9999. */
export function validateYearsSearch(search: Raw): { decade?: number; year?: number } {
  const decade = yearParam(search.decade);
  const year = yearParam(search.year);
  return { ...(decade === undefined ? {} : { decade }), ...(year === undefined ? {} : { year }) };
}
