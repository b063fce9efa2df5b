import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { toastStore } from "../ui/toast-store";
import { createPlaylistItemEdits, dropOutcome, isBlockAt, keyboardMoveTarget, undoRuns, type DropContext } from "./playlist-item-edits";
import type { PlaylistRowRef } from "./playlist-items";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

describe("the keyboard move target", () => {
  it.each<[string, number[], "up" | "down", number, number | null]>([
    ["rows 2, 6 and 7 go up to 1 as one block", [2, 6, 7], "up", 20, 1],
    ["the first row cannot go up", [0, 1], "up", 20, null],
    ["a block one down", [4, 5], "down", 20, 5],
    ["a block that ends at the last row stays", [18, 19], "down", 20, null],
    ["a scattered selection closes up below its first row", [2, 6, 7], "down", 10, 3],
    ["nothing selected", [], "down", 10, null],
  ])("%s", (_why, selected, direction, count, target) => {
    expect(keyboardMoveTarget(selected, direction, count)).toBe(target);
  });

  it.each<[string, number[], number, boolean]>([
    ["a block at its own place", [3, 4, 5], 3, true],
    ["a block elsewhere", [3, 4, 5], 2, false],
    ["a gap is not a block", [3, 5], 3, false],
  ])("%s", (_why, indexes, target, same) => {
    expect(isBlockAt(indexes, target)).toBe(same);
  });
});

describe("a drop at a view index", () => {
  const manual: DropContext = { playlistId: 7, smart: false, reorderable: true, storedOrder: true, count: 10, remembered: [] };
  it.each<[string, number, number | undefined, Partial<DropContext>, ReturnType<typeof dropOutcome>]>([
    ["rows 1 and 2 of this playlist dropped on row 5 move to 3", 5, 7, { remembered: [1, 2] }, { kind: "reorder", target: 3 }],
    ["rows dragged down past nothing above keep the target", 1, 7, { remembered: [4, 5] }, { kind: "reorder", target: 1 }],
    ["a drop from this playlist in a sorted view moves nothing", 5, 7, { reorderable: false, storedOrder: false }, { kind: "reorder_off" }],
    ["tracks from elsewhere on row 4 in stored order go in at 4", 4, undefined, {}, { kind: "add", at: 4 }],
    ["tracks from another playlist count as from elsewhere", 4, 3, {}, { kind: "add", at: 4 }],
    ["the same drop in a title view appends", 4, undefined, { reorderable: false, storedOrder: false }, { kind: "add", at: null }],
    ["the end zone (index = count) appends", 10, undefined, {}, { kind: "add", at: null }],
    ["nothing drops on a smart playlist", 4, undefined, { smart: true, reorderable: false }, { kind: "none" }],
  ])("%s", (_why, t, origin, changes, outcome) => {
    expect(dropOutcome(t, origin, { ...manual, ...changes })).toEqual(outcome);
  });
});

describe("undo runs", () => {
  const rows = (indexes: number[]) => indexes.map((orderIndex) => ({ orderIndex, trackId: 100 + orderIndex }));
  it.each([
    ["1, 2 and 8: two at 1, then one at 8", [8, 1, 2], [
      { at: 1, trackIds: [101, 102] },
      { at: 8, trackIds: [108] },
    ]],
    ["one run", [3, 4, 5], [{ at: 3, trackIds: [103, 104, 105] }]],
    ["none", [], []],
  ])("%s", (_why, indexes, runs) => {
    expect(undoRuns(rows(indexes))).toEqual(runs);
  });
});

describe("removing with undo, over a fake api", () => {
  const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing);
  let client: QueryClient;
  beforeEach(() => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    toastStore.setState({ toasts: [] });
    client = new QueryClient();
    vi.spyOn(client, "invalidateQueries").mockResolvedValue();
  });
  afterEach(() => vi.restoreAllMocks());

  const ref = (orderIndex: number): PlaylistRowRef => ({ itemId: 50 + orderIndex, trackId: 100 + orderIndex, viewIndex: orderIndex, orderIndex });

  it("sends the item ids in stored order, and Undo re-adds each run at its place", async () => {
    const calls: unknown[][] = [];
    const api = {
      removeItems: async (...args: unknown[]) => {
        calls.push(["remove", ...args]);
        return 3;
      },
      moveItems: async () => 0,
      addTracks: async (...args: unknown[]) => {
        calls.push(["add", ...args]);
        return { added: 1, skipped: 0 };
      },
    };
    const edits = createPlaylistItemEdits(client, 7, api as never);
    expect(await edits.remove([ref(8), ref(1), ref(2)])).toBe(true);
    const toast = shown()[0];
    expect(toast?.message).toBe("Removed 3 tracks from the playlist");
    toast?.action?.onClick();
    await vi.waitFor(() => expect(calls).toHaveLength(3));
    expect(calls).toEqual([
      ["remove", 7, [51, 52, 58]],
      ["add", 7, [101, 102], "add", 1],
      ["add", 7, [108], "add", 8],
    ]);
  });

  it("a refused removal reports failed_remove and refreshes the playlist", async () => {
    const api = { removeItems: () => Promise.reject(new Error("busy")), moveItems: async () => 0, addTracks: async () => ({ added: 0, skipped: 0 }) };
    const edits = createPlaylistItemEdits(client, 7, api as never);
    expect(await edits.remove([ref(1)])).toBe(false);
    expect(shown().map((entry) => entry.message)).toContain("Couldn't remove these tracks.");
    expect(client.invalidateQueries).toHaveBeenCalled();
  });

  it("a failing undo says the tracks could not be put back", async () => {
    const api = { removeItems: async () => 1, moveItems: async () => 0, addTracks: () => Promise.reject(new Error("gone")) };
    const edits = createPlaylistItemEdits(client, 7, api as never);
    await edits.remove([ref(1)]);
    shown()[0]?.action?.onClick();
    await vi.waitFor(() => expect(shown().map((entry) => entry.message)).toContain("Couldn't put the tracks back."));
  });
});
