// Which rows of a long list are selected, as sorted, merged, half-open index ranges with an
// anchor: selecting every row of any list is one range, and membership is a binary search.
// Values are immutable; every operation gives a new selection.

export interface IndexRange {
  /** Included. */
  start: number;
  /** Excluded. */
  end: number;
}

/** Sorts and joins ranges that touch or overlap; empty ranges are dropped. */
function mergeRanges(ranges: readonly IndexRange[]): IndexRange[] {
  const sorted = ranges.filter((r) => r.end > r.start).sort((a, b) => a.start - b.start);
  const merged: IndexRange[] = [];
  for (const range of sorted) {
    const last = merged.at(-1);
    if (last && range.start <= last.end) last.end = Math.max(last.end, range.end);
    else merged.push({ start: range.start, end: range.end });
  }
  return merged;
}

export class ListSelection {
  private constructor(
    readonly ranges: readonly IndexRange[],
    readonly anchor: number | null,
  ) {}

  static empty(): ListSelection {
    return new ListSelection([], null);
  }

  static single(index: number): ListSelection {
    return new ListSelection([{ start: index, end: index + 1 }], index);
  }

  static all(count: number): ListSelection {
    return count > 0 ? new ListSelection([{ start: 0, end: count }], 0) : ListSelection.empty();
  }

  /** From ranges in any order (merged here) and an anchor. */
  static of(ranges: readonly IndexRange[], anchor: number | null = null): ListSelection {
    return new ListSelection(mergeRanges(ranges), anchor);
  }

  get size(): number {
    return this.ranges.reduce((sum, r) => sum + (r.end - r.start), 0);
  }

  get isEmpty(): boolean {
    return this.ranges.length === 0;
  }

  /** The position in `ranges` of the range holding `index`, or -1. */
  private rangeOf(index: number): number {
    let low = 0;
    let high = this.ranges.length - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      const range = this.ranges[middle]!;
      if (index < range.start) high = middle - 1;
      else if (index >= range.end) low = middle + 1;
      else return middle;
    }
    return -1;
  }

  contains(index: number): boolean {
    return this.rangeOf(index) >= 0;
  }

  toggle(index: number): ListSelection {
    const at = this.rangeOf(index);
    if (at < 0) return new ListSelection(mergeRanges([...this.ranges, { start: index, end: index + 1 }]), index);
    const holding = this.ranges[at]!;
    const split = [
      { start: holding.start, end: index },
      { start: index + 1, end: holding.end },
    ].filter((r) => r.end > r.start);
    return new ListSelection([...this.ranges.slice(0, at), ...split, ...this.ranges.slice(at + 1)], index);
  }

  /** The rows from the anchor (or `index` without one) to `index`, added or in place of the rest. */
  extend(index: number, additive: boolean): ListSelection {
    const from = this.anchor ?? index;
    const range = { start: Math.min(from, index), end: Math.max(from, index) + 1 };
    return new ListSelection(mergeRanges(additive ? [...this.ranges, range] : [range]), this.anchor);
  }

  /** Cut to a list of `count` rows; an anchor beyond the end is dropped. */
  clamp(count: number): ListSelection {
    const cut = mergeRanges(this.ranges.map((r) => ({ start: r.start, end: Math.min(r.end, count) })));
    const anchor = this.anchor !== null && this.anchor < count ? this.anchor : null;
    return new ListSelection(cut, anchor);
  }

  /** The ranges cut into pieces of at most `size` indexes, in order. */
  chunks(size: number): IndexRange[] {
    const pieces: IndexRange[] = [];
    for (const range of this.ranges) {
      for (let start = range.start; start < range.end; start += size) {
        pieces.push({ start, end: Math.min(range.end, start + size) });
      }
    }
    return pieces;
  }

  equals(other: ListSelection): boolean {
    return (
      this.anchor === other.anchor &&
      this.ranges.length === other.ranges.length &&
      this.ranges.every((r, i) => r.start === other.ranges[i]!.start && r.end === other.ranges[i]!.end)
    );
  }

  /** The first selected index, or null. */
  get first(): number | null {
    return this.ranges[0]?.start ?? null;
  }
}
