import { describe, expect, it } from "vitest";

import { ListSelection, type IndexRange } from "./list-selection";

const r = (start: number, end: number): IndexRange => ({ start, end });

describe("list selection", () => {
  it.each<[string, () => ListSelection, IndexRange[], number | null]>([
    ["single is one row and anchors it", () => ListSelection.single(4), [r(4, 5)], 4],
    ["toggle inside a range splits it around the row", () => ListSelection.of([r(2, 8)], 2).toggle(5), [r(2, 5), r(6, 8)], 5],
    ["toggle at a range's edge only shortens it", () => ListSelection.of([r(2, 8)], 2).toggle(2), [r(3, 8)], 2],
    ["toggle of a row beside a range joins it", () => ListSelection.single(3).toggle(4), [r(3, 5)], 4],
    ["extend without Ctrl replaces the ranges", () => ListSelection.of([r(0, 2), r(10, 12)], 5).extend(8, false), [r(5, 9)], 5],
    ["extend upwards covers anchor to row", () => ListSelection.single(8).extend(5, false), [r(5, 9)], 8],
    ["extend with Ctrl adds and merges", () => ListSelection.of([r(0, 2), r(10, 12)], 5).extend(9, true), [r(0, 2), r(5, 12)], 5],
    ["extend with no anchor takes the row alone", () => ListSelection.empty().extend(7, false), [r(7, 8)], null],
    ["all(0) is empty", () => ListSelection.all(0), [], null],
    ["all(n) is one range anchored at 0", () => ListSelection.all(100000), [r(0, 100000)], 0],
    ["clamp cuts ranges and drops an anchor beyond the end", () => ListSelection.of([r(0, 3), r(5, 20)], 12).clamp(10), [r(0, 3), r(5, 10)], null],
    ["clamp keeps an anchor inside", () => ListSelection.of([r(5, 20)], 9).clamp(10), [r(5, 10)], 9],
    ["clamp to 0 empties", () => ListSelection.all(5).clamp(0), [], null],
  ])("%s", (_reason, make, ranges, anchor) => {
    const selection = make();
    expect(selection.ranges).toEqual(ranges);
    expect(selection.anchor).toBe(anchor);
  });

  it("contains is right over many ranges, at every edge", () => {
    const ranges = Array.from({ length: 500 }, (_, i) => r(i * 10, i * 10 + 3));
    const selection = ListSelection.of(ranges);
    for (let i = 0; i < 5010; i++) expect(selection.contains(i), `row ${i}`).toBe(i < 5000 && i % 10 < 3);
    expect(selection.size).toBe(1500);
  });

  it("chunks cut each range into pieces of at most 10,000 in order", () => {
    const selection = ListSelection.of([r(0, 25000), r(30000, 30005)]);
    expect(selection.chunks(10000)).toEqual([r(0, 10000), r(10000, 20000), r(20000, 25000), r(30000, 30005)]);
  });
});
