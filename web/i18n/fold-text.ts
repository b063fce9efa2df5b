// The one text fold of the page for comparing names and search words: decomposed, combining
// marks dropped, lower case, so "Forró", "FORRO" and "forro" compare equal. Also the cut of a
// query that an empty state repeats.

export function foldText(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

/** Longest part of a query an empty state repeats. */
export const emptyQueryShownLength = 40;

/**
 * The query as an empty state repeats it: trimmed and cut to its first 40 characters (whole
 * code points); with `ellipsis`, a cut query ends in "…".
 */
export function shownEmptyQuery(query: string, { ellipsis = false }: { ellipsis?: boolean } = {}): string {
  const characters = Array.from(query.trim());
  const shown = characters.slice(0, emptyQueryShownLength).join("");
  return ellipsis && characters.length > emptyQueryShownLength ? `${shown}…` : shown;
}
