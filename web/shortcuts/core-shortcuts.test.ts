import { describe, expect, it } from "vitest";

import { createMuteMemory, seekTarget, steppedVolume } from "./core-shortcuts";

describe("seek keys", () => {
  const rows: [string, number, number, number, number][] = [
    ["5 s forward", 10_000, 5000, 60_000, 15_000],
    ["back past the start stops at 0", 3000, -5000, 60_000, 0],
    ["forward past the end stops at the duration", 58_000, 5000, 60_000, 60_000],
    ["an unknown duration (0) sets no upper bound", 58_000, 5000, 0, 63_000],
  ];
  it.each(rows)("%s", (_why, position, delta, duration, expected) => {
    expect(seekTarget(position, delta, duration)).toBe(expected);
  });
});

describe("volume steps", () => {
  const rows: [string, number, number, number][] = [
    ["up by 0.05", 0.4, 0.05, 0.45],
    ["down without floating-point dust", 0.4, -0.05, 0.35],
    ["up stops at 1", 0.98, 0.05, 1],
    ["down stops at 0", 0.02, -0.05, 0],
  ];
  it.each(rows)("%s", (_why, volume, delta, expected) => {
    expect(steppedVolume(volume, delta)).toBe(expected);
  });
});

describe("the mute memory", () => {
  it.each([
    ["at 0.4 mutes, then restores 0.4", [0.4, 0], [0, 0.4]],
    ["at 0 with nothing remembered sets 1", [0], [1]],
    ["a volume changed after muting is remembered next time", [0.4, 0, 0.7, 0], [0, 0.4, 0, 0.7]],
  ] as const)("%s", (_why, volumes, expected) => {
    const memory = createMuteMemory();
    expect(volumes.map((volume) => memory.next(volume))).toEqual(expected);
  });
});
