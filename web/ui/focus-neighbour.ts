// Where focus goes before a row of a list is removed: the nearest enabled button or link of a
// following row, else of a preceding row, else the list itself (which then needs tabIndex -1),
// so the keyboard user stays in the list instead of falling back to the page's start.

const focusable = "button:not(:disabled), a[href]";

/**
 * Moves focus away from `row` (an element of `rows`, in list order) to its neighbour; gives the
 * element that took focus, or null when nothing could.
 */
export function focusNeighbour(row: Element, rows: readonly Element[], list: HTMLElement | null): HTMLElement | null {
  const at = rows.indexOf(row);
  const order = at < 0 ? [] : [...rows.slice(at + 1), ...rows.slice(0, at).reverse()];
  for (const candidate of order) {
    const target = candidate.querySelector<HTMLElement>(focusable);
    if (target) {
      target.focus();
      return target;
    }
  }
  list?.focus();
  return list;
}

/** `focusNeighbour` for the row around `from` among the elements of `list` that match `rowSelector`. */
export function focusRowNeighbour(from: Element, list: HTMLElement | null, rowSelector: string): HTMLElement | null {
  const row = from.closest(rowSelector);
  if (!row || !list) {
    list?.focus();
    return list;
  }
  return focusNeighbour(row, Array.from(list.querySelectorAll(rowSelector)), list);
}
