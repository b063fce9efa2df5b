// The rules of the recent searches (the settings' `general.recentSearches`): what a remembered
// text becomes, where it goes in the list, and when the list is worth writing.

export const recentSearchLimit = 20;
export const recentSearchLength = 200;

// Every run of control characters (C0 and DEL) becomes one blank.
const controlRun = /[\u0000-\u001f\u007f]+/gu;

/** The text as it is kept: control runs blanked, trimmed, cut to 200 code points, trimmed again. */
export function cleanRecentSearch(text: string): string {
  const trimmed = text.replace(controlRun, " ").trim();
  return Array.from(trimmed).slice(0, recentSearchLength).join("").trim();
}

/** The list with `text` first, without the older entries that differ from it only in letter
 * case, cut to 20; the same list when the text is empty once cleaned. */
export function withRecentSearch(list: readonly string[], text: string): readonly string[] {
  const entry = cleanRecentSearch(text);
  if (entry === "") return list;
  const lower = entry.toLowerCase();
  return [entry, ...list.filter((old) => old.toLowerCase() !== lower)].slice(0, recentSearchLimit);
}

export const withoutRecentSearch = (list: readonly string[], entry: string): readonly string[] => list.filter((old) => old !== entry);

export const sameSearches = (a: readonly string[], b: readonly string[]): boolean => a.length === b.length && a.every((entry, i) => entry === b[i]);
