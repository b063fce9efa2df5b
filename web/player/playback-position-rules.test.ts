import { describe, expect, it } from "vitest";

import type { PositionSample } from "../ipc/playback-position";
import { nextSecondMs, positionAtPercent, positionCheckDelay, progressPercent, stillPosition } from "./playback-position-rules";
import { seekKeyStep } from "./seek-bar";

describe("the position while not playing", () => {
  it.each([
    ["stopped 400 ms before the end reads as finished", "stopped", 199_600, 200_000, 200_000],
    ["stopped 600 ms before the end shows where it stopped", "stopped", 199_400, 200_000, 199_400],
    ["stopped at 0 stays at 0", "stopped", 0, 200_000, 0],
    ["paused 400 ms before the end stays where it is", "paused", 199_600, 200_000, 199_600],
    ["a position past the duration is held at the duration", "paused", 250_000, 200_000, 200_000],
  ] as const)("%s", (_why, status, position, duration, shown) => {
    expect(stillPosition(status, position, duration)).toBe(shown);
  });
});

describe("progress and key steps", () => {
  it.each([
    ["half way", 100_000, 200_000, 50, 2.5],
    ["never beyond 100 %", 300_000, 200_000, 100, 2.5],
    ["a duration of 0 gives 0 % and a key step of 0", 5_000, 0, 0, 0],
  ])("%s", (_why, position, duration, percent, keyStep) => {
    expect(progressPercent(position, duration)).toBe(percent);
    expect(seekKeyStep(duration)).toBe(keyStep);
  });
});

describe("when the shown position next changes", () => {
  it.each([
    ["mid-second, the next whole second", 12_345, 200_000, 13_000],
    ["on a whole second, the one after", 13_000, 200_000, 14_000],
    ["the last second runs to the duration", 199_500, 200_000, 200_000],
    ["held at the duration, never", 200_000, 200_000, Number.POSITIVE_INFINITY],
    ["without a duration, never", 5_000, 0, Number.POSITIVE_INFINITY],
    ["a negative position shows 0:00 until 1 s", -300, 200_000, 1_000],
  ])("%s", (_why, shown, duration, next) => {
    expect(nextSecondMs(shown, duration)).toBe(next);
  });

  it.each([
    ["a quarter of the duration", 25, 200_000, 50_000],
    ["without a duration, never", 25, 0, Number.POSITIVE_INFINITY],
    ["an unreachable percent, never", Number.POSITIVE_INFINITY, 200_000, Number.POSITIVE_INFINITY],
  ])("the position at a percent: %s", (_why, percent, duration, position) => {
    expect(positionAtPercent(percent, duration)).toBe(position);
  });
});

describe("when an engine report is read again", () => {
  // The page's clock at 10,000; the position shown so far, 60 s at 10,000.
  const shown: PositionSample = { status: "playing", positionMs: 60_000, durationMs: 200_000, lastUpdatedTime: 10_000 };
  it.each<[string, Partial<PositionSample>, number | null]>([
    ["a resync within 20 ms of the shown position: never", { positionMs: 60_015 }, null],
    ["a seek: 30 ms on", { positionMs: 0 }, 30],
    ["a seek that runs once the output has played 80 ms more: 30 ms after that", { positionMs: 0, lastUpdatedTime: 10_080 }, 110],
    ["a resume at the paused position that waits 60 ms for the output", { lastUpdatedTime: 10_060 }, 90],
    ["a report stamped 5 ms ahead at the same position: never", { lastUpdatedTime: 10_005 }, null],
    ["a report that arrived late, 40 ms on from the shown position", { positionMs: 60_040 }, 30],
  ])("%s", (_why, next, delay) => {
    expect(positionCheckDelay(shown, { ...shown, ...next }, 10_000)).toBe(delay);
  });
});
