import { describe, expect, it } from "vitest";

import { canvasScale, minimumFrameInterval, nextDueTime, slowFrameCount } from "./driver-rules";

describe("the canvas scale", () => {
  it.each<[string, number, number, number, boolean, number]>([
    ["a small canvas keeps the device ratio", 300, 200, 2, false, 2],
    ["a large one is held to the budget, in steps of 0.05", 2000, 1000, 2, false, 0.8],
    ["lite mode halves the budget (and more)", 2000, 1000, 2, true, 0.5],
    ["a huge one stops at 0.4", 8000, 4000, 2, false, 0.4],
    ["the player bar's spectrum at ratio 1", 96, 32, 1, false, 1],
  ])("%s", (_name, width, height, ratio, lite, expected) => {
    expect(canvasScale(width, height, ratio, lite)).toBe(expected);
  });
});

describe("the frame pacing", () => {
  it.each<[boolean, number | null, number]>([
    [false, null, 0],
    [true, null, 66],
    [false, 30, 1000 / 30],
    [true, 30, 66],
    [false, 60, 1000 / 60],
  ])("reduced motion %s with a cap of %s draws at least %s ms apart", (reduced, cap, interval) => {
    expect(minimumFrameInterval(reduced, cap)).toBeCloseTo(interval, 9);
  });

  it("keeps the due times on their grid unless it fell more than an interval behind", () => {
    expect(nextDueTime(1017, 1000, 33)).toBe(1033);
    expect(nextDueTime(1200, 1000, 33)).toBe(1233);
    expect(nextDueTime(5, Number.NEGATIVE_INFINITY, 0)).toBe(5);
  });

  it("counts slow frames net of fast ones, never below 0", () => {
    let count = 0;
    for (const cost of [8, 8, 1, 9, 2, 2, 2]) count = slowFrameCount(count, cost);
    expect(count).toBe(0);
    for (let i = 0; i < 45; i++) count = slowFrameCount(count, 7.5);
    expect(count).toBe(45);
  });
});
