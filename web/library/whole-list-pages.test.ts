import { describe, expect, it } from "vitest";

import { nextPageOffset, wholeListPageSize, type ListPage } from "./whole-list-pages";

const page = (rows: number, total: number): ListPage => ({ rows: Array.from({ length: rows }), total });

/** The offsets a list of `total` rows is asked for, answered by `answer` for each offset. */
function offsetsAsked(answer: (offset: number) => ListPage): number[] {
  const pages: ListPage[] = [];
  const asked: number[] = [];
  let offset: number | undefined = 0;
  while (offset !== undefined && asked.length < 50) {
    asked.push(offset);
    pages.push(answer(offset));
    offset = nextPageOffset(pages);
  }
  return asked;
}

const listOf = (total: number) => (offset: number) => page(Math.max(0, Math.min(wholeListPageSize, total - offset)), total);

describe("the next page of a whole list", () => {
  it.each<[string, (offset: number) => ListPage, number[]]>([
    ["1,234 albums need three pages", listOf(1234), [0, 500, 1000]],
    ["exactly one full page needs no second", listOf(500), [0]],
    ["an empty library is one call", listOf(0), [0]],
    ["an empty page stops the chain although the total promised more", (offset) => (offset === 0 ? page(500, 2000) : page(0, 2000)), [0, 500]],
    ["a total that shrinks to what is loaded stops it", (offset) => (offset === 0 ? page(500, 1500) : page(300, 800)), [0, 500]],
    ["a total that grows does not lengthen the list", (offset) => (offset === 0 ? page(500, 600) : page(500, 5000)), [0, 500]],
  ])("%s", (_reason, answer, offsets) => {
    expect(offsetsAsked(answer)).toEqual(offsets);
  });

  it("asks nothing before the first page", () => {
    expect(nextPageOffset([])).toBeUndefined();
  });
});
