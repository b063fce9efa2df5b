// How many items of at least `minWidth` fit a row of `width` with `gap` between them, and how wide
// each one is then drawn.
export interface GridColumns {
  columnCount: number;
  itemWidth: number;
}

export function gridColumnsFor(width: number, minWidth: number, gap: number): GridColumns {
  const columnCount = Math.max(1, Math.floor((width + gap) / (minWidth + gap)));
  return { columnCount, itemWidth: Math.max(0, (width - (columnCount - 1) * gap) / columnCount) };
}

/** The width to lay out from: a measured 0 (the box is hidden) keeps the last one. */
export function nextGridWidth(previous: number, measured: number): number {
  return measured > 0 ? measured : previous;
}
