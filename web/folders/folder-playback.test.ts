import { beforeEach, describe, expect, it, vi } from "vitest";

import type { TrackListQuery } from "../library/track-list-query";
import { toastStore } from "../ui/toast-store";
import { collectFolderTrackIds } from "./folder-track-ids";
import { runFolderPlayback } from "./use-folder-playback";
import type { TrackPageArgs } from "../ipc/generated/wire-types";

const query: TrackListQuery = { sort: "artist", dir: "asc", text: "", rootId: 2, folder: { relPath: "Rock", recursive: true } };
const source = { kind: "tracks", id: null, label: "" };

/** A folder of `count` songs, ids 1 to `count`, and the windows asked for. */
function folderOf(count: number) {
  const asked: [number, number][] = [];
  const fetchIds = vi.fn(async (args: TrackPageArgs) => {
    asked.push([args.offset, args.limit]);
    const ids: number[] = [];
    for (let i = args.offset; i < Math.min(count, args.offset + args.limit); i++) ids.push(i + 1);
    return ids;
  });
  return { asked, fetchIds };
}

describe("the ids of a folder's songs", () => {
  it.each<[string, number, number[], number]>([
    ["60,000 are read at 0 to 40,000 and stop at 50,000", 60_000, [0, 10_000, 20_000, 30_000, 40_000], 50_000],
    ["exactly 50,000 stop without a sixth call", 50_000, [0, 10_000, 20_000, 30_000, 40_000], 50_000],
    ["12,000 stop after the short window at 10,000", 12_000, [0, 10_000], 12_000],
    ["10,000 need a second, empty window to know the end", 10_000, [0, 10_000], 10_000],
    ["0 make one call", 0, [0], 0],
  ])("%s", async (_name, count, offsets, total) => {
    const { asked, fetchIds } = folderOf(count);
    const ids = await collectFolderTrackIds(query, fetchIds);
    expect(asked.map(([offset]) => offset)).toEqual(offsets);
    expect(asked.every(([, limit]) => limit === 10_000)).toBe(true);
    expect(ids).toHaveLength(total);
    expect(ids.at(-1) ?? 0).toBe(total);
  });

  it("asks for the folder and everything below it with the list's sort and no text", async () => {
    const { fetchIds } = folderOf(3);
    await collectFolderTrackIds(query, fetchIds);
    const args = fetchIds.mock.calls[0]![0];
    expect(args).toMatchObject({ sort: "artist", dir: "asc", filter: { text: null, rootId: 2, folder: { relPath: "Rock", recursive: true } } });
  });
});

describe("the folder's three actions", () => {
  beforeEach(() => toastStore.setState({ toasts: [] }));

  it("Play sends the ids from the first, as a track list", async () => {
    const play = vi.fn(async () => {});
    await runFolderPlayback("play", query, { fetchIds: folderOf(3).fetchIds, play });
    expect(play).toHaveBeenCalledWith([1, 2, 3], 0, source);
  });

  it("Shuffle sends every id once in another order, from the first", async () => {
    const play = vi.fn<(ids: readonly number[], start: number, given: unknown) => Promise<void>>(async () => {});
    await runFolderPlayback("shuffle", query, { fetchIds: folderOf(5).fetchIds, play, random: () => 0 });
    const [ids, start, given] = play.mock.calls[0]!;
    expect([...ids].sort()).toEqual([1, 2, 3, 4, 5]);
    expect(ids).not.toEqual([1, 2, 3, 4, 5]);
    expect([start, given]).toEqual([0, source]);
  });

  it("Add to queue adds at the end and toasts the count", async () => {
    const enqueue = vi.fn(async () => {});
    await runFolderPlayback("enqueue", query, { fetchIds: folderOf(12_000).fetchIds, enqueue });
    expect(enqueue).toHaveBeenCalledWith(expect.objectContaining({ length: 12_000 }), "end", source);
    expect(toastStore.getState().toasts.map((toast) => String(toast.message))).toEqual(["12000 tracks added to the queue"]);
  });

  it.each([
    ["a refused read of the ids", "play" as const, true],
    ["a refused add to the queue", "enqueue" as const, false],
  ])("%s shows \"Couldn't play these tracks.\" and plays nothing", async (_name, kind, idsFail) => {
    const play = vi.fn(async () => {});
    const fetchIds = idsFail ? vi.fn(async () => Promise.reject({ code: "TEST_REFUSAL", message: "no", severity: "warning" })) : folderOf(3).fetchIds;
    const enqueue = vi.fn(async () => Promise.reject({ code: "TEST_REFUSAL", message: "no", severity: "warning" }));
    await runFolderPlayback(kind, query, { fetchIds, play, enqueue });
    expect(play).not.toHaveBeenCalled();
    expect(toastStore.getState().toasts.map((toast) => String(toast.message))).toEqual(["Couldn't play these tracks."]);
  });

  it("a folder without songs does nothing", async () => {
    const play = vi.fn(async () => {});
    const enqueue = vi.fn(async () => {});
    await runFolderPlayback("enqueue", query, { fetchIds: folderOf(0).fetchIds, play, enqueue });
    expect(enqueue).not.toHaveBeenCalled();
    expect(toastStore.getState().toasts).toEqual([]);
  });
});
