import { describe, expect, it } from "vitest";

import type { QueueEntryDto } from "../ipc/generated/wire-types";
import { blocksAhead, blocksFor, blockTrackIds, trackBlockSize } from "./queue-tracks";

const queueOf = (trackIds: number[]): QueueEntryDto[] => trackIds.map((trackId, i) => ({ entryId: `e${i}`, trackId, nextUp: false }));

describe("blocksFor", () => {
  it.each([
    ["nothing drawn", -1, -1, []],
    ["a window inside one block", 3, 40, [0]],
    ["a window across a block's edge", trackBlockSize - 5, trackBlockSize + 20, [0, 1]],
    ["a window that starts on an edge", 2 * trackBlockSize, 3 * trackBlockSize - 1, [2]],
    ["a window deep in a long queue", 249_950, 249_999, [3905, 3906]],
  ])("%s", (_why, first, last, blocks) => {
    expect(blocksFor(first, last)).toEqual(blocks);
  });

  it("moves to another block only when the window leaves its blocks, so a small scroll asks for the same ones", () => {
    const at = (first: number) => blocksFor(first, first + 35);
    expect(at(10)).toEqual(at(20));
    expect(at(trackBlockSize + 1)).toEqual(at(trackBlockSize + 20));
    expect(at(10)).not.toEqual(at(trackBlockSize + 1));
  });
});

describe("blockTrackIds", () => {
  const entries = queueOf(Array.from({ length: 2 * trackBlockSize + 10 }, (_, i) => 1000 - i));

  it("holds the ids of its own entries only, ascending", () => {
    const ids = blockTrackIds(entries, 1);
    expect(ids).toHaveLength(trackBlockSize);
    expect(ids[0]).toBe(1000 - (2 * trackBlockSize - 1));
    expect(ids.at(-1)).toBe(1000 - trackBlockSize);
    expect([...ids].sort((a, b) => a - b)).toEqual(ids);
  });

  it("is cut at the queue's end, and holds a track queued twice once", () => {
    expect(blockTrackIds(entries, 2)).toHaveLength(10);
    expect(blockTrackIds(entries, 3)).toEqual([]);
    expect(blockTrackIds(queueOf([7, 3, 7, 3, 9]), 0)).toEqual([3, 7, 9]);
  });
});

describe("blocksAhead", () => {
  const b = trackBlockSize;
  const span = (start: number, end: number) => ({ start, end });
  it.each([
    ["at rest", span(100, 120), span(100, 120), 10_000, []],
    ["20 rows down: the next 80 rows, in the next block", span(100, 120), span(120, 140), 10_000, [3]],
    ["20 rows down across an edge: the drawn block left out", span(2 * b - 30, 2 * b - 10), span(2 * b - 10, 2 * b + 10), 10_000, [3]],
    ["a fast scroll: 128 rows at most, past the drawn block", span(1000, 1020), span(1100, 1120), 10_000, [18, 19]],
    ["20 rows up: the 80 rows before", span(520, 540), span(500, 520), 10_000, [6]],
    ["up at the queue's start: nothing before it", span(20, 40), span(0, 20), 10_000, []],
    ["down at the queue's end: nothing past it", span(9_960, 9_980), span(9_979, 9_999), 10_000, []],
    ["down near the end: cut at the last entry", span(9_900, 9_920), span(9_920, 9_940), 9_990, [156]],
    ["a jump of more than two blocks reads nothing ahead", span(0, 20), span(300, 320), 10_000, []],
    ["an empty queue", span(0, 0), span(5, 6), 0, []],
  ])("%s", (_why, previous, current, length, blocks) => {
    expect(blocksAhead(previous, current, length)).toEqual(blocks);
  });
});
