import { describe, expect, it } from "vitest";

import { buildTracksPayload, isDragPayload } from "./drag-payload";

const ids = (n: number, from = 1) => Array.from({ length: n }, (_, i) => from + i);

describe("isDragPayload", () => {
  it.each<[string, unknown, boolean]>([
    ["tracks with ids", { kind: "tracks", ids: [1, 2, 3] }, true],
    ["tracks with no ids", { kind: "tracks", ids: [] }, true],
    ["tracks whose ids are not a list", { kind: "tracks", ids: "1,2" }, false],
    ["tracks with an origin", { kind: "tracks", ids: [1], origin: { playlistId: 4, itemIds: [9, 9] } }, true],
    ["tracks whose origin has no playlist id", { kind: "tracks", ids: [1], origin: { itemIds: [9] } }, false],
    ["tracks whose origin is null", { kind: "tracks", ids: [1], origin: null }, false],
    ["5,000 ids", { kind: "tracks", ids: ids(5_000) }, true],
    ["5,001 ids", { kind: "tracks", ids: ids(5_001) }, false],
    ["an origin with 5,001 item ids", { kind: "tracks", ids: [1], origin: { playlistId: 1, itemIds: ids(5_001) } }, false],
    ["an id of 2^53 − 1", { kind: "tracks", ids: [2 ** 53 - 1] }, true],
    ["an id of 2^53", { kind: "tracks", ids: [2 ** 53] }, false],
    ["an id of -(2^53 − 1)", { kind: "playlist", id: -(2 ** 53 - 1) }, true],
    ["a fractional id", { kind: "tracks", ids: [1.5] }, false],
    ["a queue entry", { kind: "queue-entry", entryId: "e-7" }, true],
    ["a queue entry with a numeric id", { kind: "queue-entry", entryId: 7 }, false],
    ["a playlist", { kind: "playlist", id: 12 }, true],
    ["a playlist with a string id", { kind: "playlist", id: "12" }, false],
    ["a playlist folder", { kind: "playlist-folder", id: 3 }, true],
    ["a playlist folder with a fractional id", { kind: "playlist-folder", id: 3.5 }, false],
    ["an unknown kind", { kind: "album", id: 3 }, false],
    ["null", null, false],
    ["a list", [{ kind: "playlist", id: 1 }], false],
  ])("%s", (_reason, value, valid) => {
    expect(isDragPayload(value)).toBe(valid);
  });
});

describe("buildTracksPayload", () => {
  it("keeps the first 5,000 distinct ids of 7,000 with repeats, each at its first place", () => {
    // 1, 1, 2, 2, 3, 3 …: 3,500 distinct ids, then 3,500 more after them.
    const repeated = [...ids(3_500).flatMap((id) => [id, id]).slice(0, 3_500), ...ids(3_500, 10_001)];
    const seven = [...repeated, ...ids(7_000 - repeated.length, 20_001)];
    expect(seven).toHaveLength(7_000);
    const payload = buildTracksPayload(seven);
    expect(payload.ids).toHaveLength(5_000);
    expect(new Set(payload.ids).size).toBe(5_000);
    expect(payload.ids.slice(0, 3)).toEqual([1, 2, 3]);
    expect(payload.ids[1_749]).toBe(1_750);
    expect(payload.ids[1_750]).toBe(10_001);
    expect(payload.ids.at(-1)).toBe(10_001 + 5_000 - 1_750 - 1);
    expect(isDragPayload(payload)).toBe(true);
  });

  it("cuts an origin's item ids without removing their repeats", () => {
    const itemIds = [7, 7, ...ids(5_100)];
    const payload = buildTracksPayload([3, 3], { playlistId: 9, itemIds });
    expect(payload.ids).toEqual([3]);
    expect(payload.origin?.playlistId).toBe(9);
    expect(payload.origin?.itemIds).toHaveLength(5_000);
    expect(payload.origin?.itemIds.slice(0, 3)).toEqual([7, 7, 1]);
  });

  it("has no origin when none is given", () => {
    expect(buildTracksPayload([1])).toEqual({ kind: "tracks", ids: [1] });
  });
});
