import { describe, expect, it } from "vitest";

import { progressPercent, stillPosition } from "./playback-position-rules";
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
