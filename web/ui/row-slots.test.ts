import { describe, expect, it } from "vitest";

import { RowSlots } from "./row-slots";

const range = (start: number, end: number) => Array.from({ length: end - start + 1 }, (_, i) => start + i);
const slotsOf = (assigned: ReadonlyMap<number, number>) => [...assigned.values()].sort((a, b) => a - b);

describe("row slots", () => {
  it("keeps the slots of rows that stay drawn and hands freed slots to the rows that come", () => {
    const slots = new RowSlots();
    const first = slots.assign(range(0, 29));
    expect(slotsOf(first)).toEqual(range(0, 29));
    const moved = slots.assign(range(5, 34));
    for (const index of range(5, 29)) expect(moved.get(index)).toBe(first.get(index));
    // Rows 30..34 take the slots rows 0..4 gave up.
    expect(range(30, 34).map((index) => moved.get(index))).toEqual(range(0, 4).map((index) => first.get(index)));
  });

  it.each([
    ["a jump far past the window", range(0, 35), range(5_000, 5_035)],
    ["a jump back to the top", range(99_964, 99_999), range(0, 35)],
    ["a jump of exactly the ring a modulo key would use", range(0, 35), range(64, 99)],
  ])("reuses every slot on %s", (_what, before, after) => {
    const slots = new RowSlots();
    const old = slotsOf(slots.assign(before));
    expect(slotsOf(slots.assign(after))).toEqual(old);
  });

  it("adds slots when more rows are drawn and gives unique slots throughout", () => {
    const slots = new RowSlots();
    slots.assign(range(0, 9));
    const grown = slots.assign(range(8, 30));
    expect(new Set(grown.values()).size).toBe(23);
    expect(slotsOf(grown)).toEqual(range(0, 22));
    const shrunk = slots.assign(range(20, 24));
    expect(new Set(shrunk.values()).size).toBe(5);
    for (const index of range(20, 24)) expect(shrunk.get(index)).toBe(grown.get(index));
  });

  it("gives the same slots when asked twice for the same rows", () => {
    const slots = new RowSlots();
    slots.assign(range(0, 20));
    const once = slots.assign(range(300, 320));
    expect(slots.assign(range(300, 320))).toEqual(once);
  });
});
