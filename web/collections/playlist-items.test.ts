import { describe, expect, it } from "vitest";

import { ListSelection } from "../ui/list-selection";
import type { PlaylistItemDto, PlaylistItemsPageDto, TrackRowDto } from "../ipc/generated/wire-types";
import {
  collectSelectedRows,
  itemCollator,
  loadAllItems,
  loadStoredRange,
  movedStoredPages,
  pagesForRange,
  playRangeFor,
  playStartIndex,
  sortItems,
  type PlaylistViewItem,
} from "./playlist-items";

const track = (id: number, changes: Partial<TrackRowDto> = {}): TrackRowDto => ({
  id,
  title: `Track ${id}`,
  artist: "Artist",
  album: "Album",
  albumArtist: null,
  genre: null,
  year: null,
  trackNum: null,
  trackTotal: null,
  discNum: null,
  durationMs: 1000,
  coverHash: "",
  codec: null,
  lossless: false,
  liked: false,
  rating: null,
  addedAt: 0,
  unavailable: false,
  ...changes,
});

/** A playlist of `total` items, item i holding track i + 1, with a log of the windows asked for. */
function fakeItems(total: number) {
  const calls: [number, number][] = [];
  const fetch = async (_id: number, offset: number, limit: number): Promise<PlaylistItemsPageDto> => {
    calls.push([offset, limit]);
    const rows: PlaylistItemDto[] = [];
    for (let i = offset; i < Math.min(total, offset + limit); i++) rows.push({ itemId: 1000 + i, addedAt: i, track: track(i + 1) });
    return { rows, total };
  };
  return { fetch, calls };
}

const viewItem = (orderIndex: number, changes: Partial<TrackRowDto>, addedAt = 0): PlaylistViewItem => ({ itemId: orderIndex + 1, addedAt, orderIndex, track: track(orderIndex + 1, changes) });

describe("stored-order pages", () => {
  it.each([
    ["the first screen is page 0 alone", 0, 30, 12_000, []],
    ["rows 395 to 440 need pages 1 and 2", 395, 440, 12_000, [1, 2]],
    ["a range past the end stops at the last page", 11_950, 12_100, 12_000, [59]],
    ["an empty playlist asks for nothing more", 0, 30, 0, []],
  ])("%s", (_why, start, end, total, pages) => {
    expect(pagesForRange(start, end, total)).toEqual(pages);
  });
});

describe("loading for a sorted view", () => {
  it("asks for 500 rows at a time and keeps 10,000 of 12,000", async () => {
    const { fetch, calls } = fakeItems(12_000);
    const { rows, total } = await loadAllItems(fetch, 1);
    expect(total).toBe(12_000);
    expect(rows).toHaveLength(10_000);
    expect(calls).toHaveLength(20);
    expect(calls.every(([, limit]) => limit === 500)).toBe(true);
    expect(rows[9_999]?.orderIndex).toBe(9_999);
  });

  it("stops at a short page", async () => {
    const { fetch, calls } = fakeItems(730);
    expect((await loadAllItems(fetch, 1)).rows).toHaveLength(730);
    expect(calls).toEqual([
      [0, 500],
      [500, 500],
    ]);
  });
});

describe("the stable sort", () => {
  const collator = itemCollator("en");
  it.each<[string, PlaylistViewItem[], "title" | "artist" | "added" | "duration", "asc" | "desc", number[]]>([
    ["case aside: b after A", [viewItem(0, { title: "b" }), viewItem(1, { title: "A" })], "title", "asc", [1, 0]],
    ["numbers by value: Track 9 before Track 10", [viewItem(0, { title: "Track 10" }), viewItem(1, { title: "Track 9" })], "title", "asc", [1, 0]],
    ["accents aside, ties keep the stored order", [viewItem(0, { artist: "Émile" }), viewItem(1, { artist: "emile" }), viewItem(2, { artist: "Abba" })], "artist", "asc", [2, 0, 1]],
    ["descending keeps ties in stored order too", [viewItem(0, { durationMs: 5 }), viewItem(1, { durationMs: 9 }), viewItem(2, { durationMs: 5 })], "duration", "desc", [1, 0, 2]],
    ["added compares the item's time", [viewItem(0, {}, 30), viewItem(1, {}, 10), viewItem(2, {}, 20)], "added", "asc", [1, 2, 0]],
  ])("%s", (_why, items, sort, dir, order) => {
    expect(sortItems(items, { sort, dir }, collator).map((item) => item.orderIndex)).toEqual(order);
  });

  it("gives one collator per language", () => {
    expect(itemCollator("en")).toBe(itemCollator("en"));
    expect(itemCollator("pt-BR")).not.toBe(itemCollator("en"));
  });
});

describe("the selection collector", () => {
  it("loads chunks of at most 500 rows and stops at 10,000", async () => {
    const { fetch, calls } = fakeItems(12_000);
    const rows = await collectSelectedRows(ListSelection.all(12_000), (start, end) => loadStoredRange(fetch, 1, start, end));
    expect(rows).toHaveLength(10_000);
    expect(calls).toHaveLength(20);
    expect(Math.max(...calls.map(([, limit]) => limit))).toBe(500);
  });

  it("keeps view order and each row's indexes across scattered ranges", async () => {
    const { fetch } = fakeItems(20);
    const selection = ListSelection.of([
      { start: 7, end: 9 },
      { start: 2, end: 3 },
    ]);
    const rows = await collectSelectedRows(selection, (start, end) => loadStoredRange(fetch, 1, start, end));
    expect(rows).toEqual([
      { itemId: 1002, trackId: 3, viewIndex: 2, orderIndex: 2 },
      { itemId: 1007, trackId: 8, viewIndex: 7, orderIndex: 7 },
      { itemId: 1008, trackId: 9, viewIndex: 8, orderIndex: 8 },
    ]);
  });
});

describe("playing from a row", () => {
  it.each([
    ["row 120 of a long playlist starts its queue at 70 and plays at 50", 120, 12_000, 70, 50],
    ["row 3 starts at the top and plays at 3", 3, 12_000, 0, 3],
    ["row 0 plays the first", 0, 10, 0, 0],
  ])("%s", async (_why, index, total, firstIndex, start) => {
    const { fetch } = fakeItems(total);
    const range = playRangeFor(index);
    const ids = (await loadStoredRange(fetch, 1, range.start, range.end)).map((item) => item.track.id);
    expect(ids[0]).toBe(firstIndex + 1);
    expect(ids.length).toBeLessThanOrEqual(10_000);
    expect(playStartIndex(range.before, ids.length)).toBe(start);
    expect(ids[playStartIndex(range.before, ids.length)]).toBe(index + 1);
  });

  it("a start past what loaded falls back to the last loaded row", () => {
    expect(playStartIndex(50, 20)).toBe(19);
  });
});

describe("a move drawn in the loaded pages", () => {
  const pageOf = (page: number, total: number) => {
    const rows: PlaylistViewItem[] = [];
    for (let i = page * 200; i < Math.min(total, page * 200 + 200); i++) rows.push(viewItem(i, {}));
    return { rows, total };
  };
  const order = (pages: Map<number, { rows: PlaylistViewItem[] }> | null, page: number, from: number, to: number) =>
    pages?.get(page)?.rows.slice(from, to).map((row) => row.itemId);

  it("rows 2, 6 and 7 moved to 1 close up, and the rows after the span keep their places", () => {
    const moved = movedStoredPages(new Map([[0, pageOf(0, 12)]]), [3, 7, 8], 1);
    expect(order(moved, 0, 0, 12)).toEqual([1, 3, 7, 8, 2, 4, 5, 6, 9, 10, 11, 12]);
    expect(moved?.get(0)?.rows.map((row) => row.orderIndex)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
  });

  it("a block moved across a page edge changes both pages only", () => {
    const pages = new Map([
      [0, pageOf(0, 600)],
      [1, pageOf(1, 600)],
      [2, pageOf(2, 600)],
    ]);
    // The item at index 200 (id 201) goes up one, to the last place of page 0.
    const moved = movedStoredPages(pages, [201], 199);
    expect([...(moved?.keys() ?? [])].sort()).toEqual([0, 1]);
    expect(order(moved, 0, 199, 200)).toEqual([201]);
    expect(order(moved, 1, 0, 2)).toEqual([200, 202]);
  });

  it("gives nothing when a row of the span is not loaded", () => {
    expect(movedStoredPages(new Map([[1, pageOf(1, 600)]]), [201], 150)).toBeNull();
    expect(movedStoredPages(new Map([[0, pageOf(0, 10)]]), [99], 1)).toBeNull();
  });
});
