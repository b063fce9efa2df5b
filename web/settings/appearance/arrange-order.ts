// The rules of an arranged list (the sidebar's pages, Home's shelves): the shown order of a list
// from its stored order, a move by one place, hiding and showing, and cleaning a stored list so it
// holds only the list's own ids, each once.

/** The ids of `order` that belong to the list (first occurrence only), then the rest in default order. */
export function shownOrder(ids: readonly string[], order: readonly string[]): string[] {
  const known = new Set(ids);
  const placed = new Set<string>();
  for (const id of order) if (known.has(id)) placed.add(id);
  return [...placed, ...ids.filter((id) => !placed.has(id))];
}

/** The list's own ids of `list`, each once, the first occurrence winning. */
export function normaliseList(ids: readonly string[], list: readonly string[]): string[] {
  const known = new Set(ids);
  return [...new Set(list.filter((id) => known.has(id)))];
}

export type MoveDirection = -1 | 1;

/**
 * The order list after moving `id` by one place in the list's shown order: the ids that do not
 * belong to the list, then the whole new order. Undefined when the move leaves the list's bounds
 * or `id` is not in it.
 */
export function moveEntry(ids: readonly string[], order: readonly string[], id: string, direction: MoveDirection): string[] | undefined {
  const shown = shownOrder(ids, order);
  const from = shown.indexOf(id);
  const to = from + direction;
  if (from < 0 || to < 0 || to >= shown.length) return undefined;
  shown.splice(from, 1);
  shown.splice(to, 0, id);
  const own = new Set(ids);
  return [...order.filter((other) => !own.has(other)), ...shown];
}

/** Hiding takes `id` out and appends it again; showing takes it out. */
export function setHidden(hidden: readonly string[], id: string, hide: boolean): string[] {
  const rest = hidden.filter((other) => other !== id);
  return hide ? [...rest, id] : rest;
}
