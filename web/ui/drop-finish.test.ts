import { beforeEach, describe, expect, it, vi } from "vitest";

import type { DropTargetData } from "./drag-source-data";
import { finishDrop } from "./drop-finish";

const target = (drop: DropTargetData["drop"]): DropTargetData => ({ accepts: ["tracks"], drop, element: () => null });

const presented = vi.fn();
beforeEach(() => presented.mockClear());

describe("finishing a drop", () => {
  it("hands a valid payload of the dragged kind to the target with the edge", async () => {
    const drop = vi.fn();
    await finishDrop("tracks", async () => ({ kind: "tracks", ids: [4] }), target(drop), "after", presented);
    expect(drop).toHaveBeenCalledWith({ kind: "tracks", ids: [4] }, "after");
  });

  it.each<[string, unknown]>([
    ["a payload of another kind", { kind: "playlist", id: 3 }],
    ["no payload", undefined],
    ["an origin with 5,001 item ids", { kind: "tracks", ids: [1], origin: { playlistId: 1, itemIds: Array.from({ length: 5_001 }, (_, i) => i) } }],
  ])("drops %s silently", async (_reason, payload) => {
    const drop = vi.fn();
    await finishDrop("tracks", async () => payload, target(drop), null, presented);
    expect(drop).not.toHaveBeenCalled();
    expect(presented).not.toHaveBeenCalled();
  });

  it.each<[string, () => Promise<unknown>, DropTargetData["drop"]]>([
    ["a failed resolve", () => Promise.reject(new Error("no ids")), () => undefined],
    ["a target that throws", async () => ({ kind: "tracks", ids: [1] }), () => Promise.reject(new Error("refused"))],
  ])("reports %s once", async (_reason, resolve, drop) => {
    await finishDrop("tracks", resolve, target(drop), null, presented);
    expect(presented).toHaveBeenCalledTimes(1);
    expect(presented).toHaveBeenCalledWith(expect.any(Error));
  });
});
