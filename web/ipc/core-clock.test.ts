import { describe, expect, it } from "vitest";

import { createCoreClock } from "./core-clock";

describe("the core's clock on the page's", () => {
  // The core's clock runs 5,000 ms behind the page's: a stamp of 5,000 is the page's 10,000.
  it.each<[string, [number, number][], number, number | null]>([
    // readings [sent at, stamped], a stamp, its page time
    ["no reading yet: unknown", [], 5_000, null],
    ["one reading taken as it was asked", [[10_000, 5_000]], 6_000, 11_000],
    ["a reading taken 40 ms after its asking is a looser bound, and the tighter one is kept", [[10_000, 5_040], [20_000, 15_002], [30_000, 25_030]], 6_000, 10_998],
    ["an answer stamped ahead (a position that has yet to run) never moves the bound up", [[10_000, 5_000], [11_000, 6_300]], 7_000, 12_000],
    ["a stamp of 0 is no time", [[10_000, 5_000]], 0, null],
    ["a reading stamped 0 teaches nothing", [[10_000, 0]], 6_000, null],
  ])("%s", (_why, readings, stamp, pageTime) => {
    const clock = createCoreClock();
    for (const [sentAt, at] of readings) clock.noteReading(sentAt, at);
    expect(clock.pageTime(stamp)).toBe(pageTime);
  });
});
