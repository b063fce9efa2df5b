import { describe, expect, it, vi } from "vitest";

import { ListSelection } from "../ui/list-selection";
import { collectSelectedTrackIds } from "./collect-selected-track-ids";
import { playFromList } from "./play-from-list";
import { buildTrackPageArgs, type TrackListQuery } from "./track-list-query";
import { clampStartIndex, pagesAhead, pagesForWindow, playWindowFor } from "./track-list-windows";
import type { TrackPageArgs } from "../ipc/generated/wire-types";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

const query: TrackListQuery = { sort: "artist", dir: "asc", text: "" };

describe("page arguments of a list", () => {
  it("fills every filter field from a bare query: blank text is null, the fixed fields are set", () => {
    expect(buildTrackPageArgs({ ...query, text: "   " }, 400, 200)).toEqual({
      filter: {
        text: null,
        rootId: null,
        folder: null,
        genre: null,
        yearMin: null,
        yearMax: null,
        liked: false,
        lossless: false,
        ratingMin: null,
        labelIds: [],
        missing: "hide",
      },
      sort: "artist",
      dir: "asc",
      offset: 400,
      limit: 200,
    });
  });

  it("passes the query's own scope through, with the text trimmed but its syntax kept", () => {
    const labelIds = [3, 4];
    const folder = { relPath: "a/b", recursive: true };
    const args = buildTrackPageArgs(
      { sort: "added", dir: "desc", text: "  artist:Low  year:1990..  ", liked: true, labelIds, rootId: 7, folder, genre: "Rock", yearMin: 1990, yearMax: 1999 },
      0,
      10,
    );
    expect(args.filter).toMatchObject({ text: "artist:Low  year:1990..", liked: true, rootId: 7, folder, genre: "Rock", yearMin: 1990, yearMax: 1999, labelIds: [3, 4] });
    expect(args.filter.labelIds, "labelIds is a copy: the key's list is never handed out").not.toBe(labelIds);
  });
});

describe("the pages a window of rows needs besides page 0", () => {
  it.each([
    [0, 30, 30_000, [], "rows 0–30 lie in page 0"],
    [450, 700, 1_000, [2, 3], "rows 450–700 of 1,000 lie in pages 2 and 3"],
    [900, 1_300, 1_000, [4], "an end beyond the total stops at the last page"],
    [99_980, 100_010, 100_000, [499], "the last rows of 100,000"],
    [0, 30, 0, [], "nothing before the total is known"],
  ])("rows %i–%i of %i: %j (%s)", (start, end, total, pages) => {
    expect(pagesForWindow(start, end, total)).toEqual(pages);
  });
});

describe("the pages read ahead of a window that moved", () => {
  const w = (start: number, end: number) => ({ start, end });
  it.each([
    [w(1_000, 1_030), w(1_000, 1_030), 100_000, [], "at rest nothing is read ahead"],
    [w(1_000, 1_030), w(1_010, 1_040), 100_000, [], "10 rows down: 40 rows ahead still lie in the window's page"],
    [w(1_150, 1_180), w(1_160, 1_190), 100_000, [6], "10 rows down near a page's end: the next page"],
    [w(1_000, 1_030), w(1_100, 1_130), 100_000, [6, 7], "100 rows down: 400 rows ahead, two pages"],
    [w(1_000, 1_030), w(1_900, 1_930), 100_000, [10, 11], "900 rows down: still at most two pages"],
    [w(1_000, 1_030), w(2_001, 2_031), 100_000, [], "a jump of more than 1,000 rows is not a scroll"],
    [w(1_210, 1_240), w(1_200, 1_230), 100_000, [5], "10 rows up at a page's start: the page before"],
    [w(1_300, 1_330), w(1_200, 1_230), 100_000, [4, 5], "100 rows up: two pages before"],
    [w(150, 180), w(100, 130), 100_000, [], "up into page 0, which is always asked for"],
    [w(99_900, 99_930), w(99_960, 99_990), 100_000, [], "down to the end: no page past the last"],
    [w(99_700, 99_730), w(99_760, 99_790), 100_000, [499], "down near the end: the last page only"],
    [w(0, 30), w(100, 130), 0, [], "nothing before the total is known"],
    [w(0, 30), w(-5, 30), 100, [], "up past the first row"],
  ])("%j → %j of %i: %j (%s)", (previous, current, total, pages) => {
    expect(pagesAhead(previous, current, total)).toEqual(pages);
  });
});

describe("the ids playing from a row sends", () => {
  it.each([
    [0, { offset: 0, limit: 10_000, startIndex: 0 }, "row 0 starts the window"],
    [25_000, { offset: 23_000, limit: 10_000, startIndex: 2_000 }, "2,000 rows of lead before the row"],
    [1_500, { offset: 0, limit: 10_000, startIndex: 1_500 }, "the lead is cut at the top of the list"],
  ])("row %i: %j (%s)", (index, window) => {
    expect(playWindowFor(index)).toEqual(window);
  });

  it("sends the ids fetched for the window with the row first to play", async () => {
    const fetchIds = vi.fn(async (args: TrackPageArgs) => Array.from({ length: Math.min(args.limit, 30_000 - args.offset) }, (_, i) => args.offset + i + 1));
    const play = vi.fn(async () => {});
    await playFromList(query, 25_000, { fetchIds, play });
    expect(fetchIds).toHaveBeenCalledWith(expect.objectContaining({ offset: 23_000, limit: 10_000 }));
    const [ids, start, source] = play.mock.calls[0] as unknown as [number[], number, unknown];
    expect([ids[0], ids.at(-1), ids.length, start]).toEqual([23_001, 30_000, 7_000, 2_000]);
    expect(source).toEqual({ kind: "tracks", id: null, label: "" });
  });

  it("clamps the start to the ids that came back, and plays nothing for none", async () => {
    expect(clampStartIndex(2_000, 500)).toBe(499);
    const play = vi.fn(async () => {});
    await playFromList(query, 25_000, { fetchIds: async () => [5, 6, 7], play });
    expect(play).toHaveBeenCalledWith([5, 6, 7], 2, expect.anything());
    play.mockClear();
    await playFromList(query, 3, { fetchIds: async () => [], play });
    expect(play).not.toHaveBeenCalled();
  });
});

describe("resolving a selection", () => {
  it("gives the first 50,000 of 60,000 selected rows in five calls of 10,000", async () => {
    const fetchIds = vi.fn(async (args: TrackPageArgs) => Array.from({ length: args.limit }, (_, i) => args.offset + i));
    const ids = await collectSelectedTrackIds(query, ListSelection.all(60_000), fetchIds);
    expect(fetchIds.mock.calls.map(([args]) => [args.offset, args.limit])).toEqual([
      [0, 10_000],
      [10_000, 10_000],
      [20_000, 10_000],
      [30_000, 10_000],
      [40_000, 10_000],
    ]);
    expect([ids.length, ids[0], ids.at(-1)]).toEqual([50_000, 0, 49_999]);
  });

  it("keeps list order across ranges and asks for each range's own offset", async () => {
    const fetchIds = vi.fn(async (args: TrackPageArgs) => Array.from({ length: args.limit }, (_, i) => (args.offset + i) * 10));
    const selection = ListSelection.single(8).toggle(2).toggle(3);
    expect(await collectSelectedTrackIds(query, selection, fetchIds)).toEqual([20, 30, 80]);
  });

  it.each<[string, ListSelection, [number, number][]]>([
    ["50,000 rows under a limit of 5,000 take one call of 5,000", ListSelection.all(50_000), [[0, 5_000]]],
    ["a second range is asked only for what the limit leaves", ListSelection.of([{ start: 0, end: 3_000 }, { start: 4_000, end: 8_000 }]), [[0, 3_000], [4_000, 2_000]]],
  ])("under a lower limit: %s", async (_reason, selection, calls) => {
    const fetchIds = vi.fn(async (args: TrackPageArgs) => Array.from({ length: args.limit }, (_, i) => args.offset + i));
    const ids = await collectSelectedTrackIds(query, selection, fetchIds, 5_000);
    expect(fetchIds.mock.calls.map(([args]) => [args.offset, args.limit])).toEqual(calls);
    expect(ids).toHaveLength(5_000);
  });
});
