// The rule by which a whole album or artist list is pulled in pages without any scrolling: pages
// of 500 from offset 0, each next one at the number of rows loaded so far, for as long as the last
// page brought rows and fewer rows are loaded than the list holds.

export const wholeListPageSize = 500;

export interface ListPage {
  rows: readonly unknown[];
  total: number;
}

/**
 * The offset of the next page after `pages`, or undefined when the list is complete. The list
 * holds the first page's total; a later page that counts fewer (albums went away meanwhile) ends
 * the chain there too, as an empty page does.
 */
export function nextPageOffset(pages: readonly ListPage[]): number | undefined {
  const first = pages[0];
  const last = pages.at(-1);
  if (!first || !last || last.rows.length === 0) return undefined;
  const loaded = pages.reduce((sum, page) => sum + page.rows.length, 0);
  return loaded < Math.min(first.total, last.total) ? loaded : undefined;
}
