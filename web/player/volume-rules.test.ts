import { describe, expect, it } from "vitest";

import { createMuteMemory } from "../shortcuts/core-shortcuts";
import { volumeIcon, wheelVolume } from "./volume-rules";

const pixels = 0;
const lines = 1;

describe("the wheel over the volume", () => {
  it.each([
    ["three lines down (99 px) lower by 0.0495, rounded to two decimals", 1, 3, lines, 0.95],
    ["a delta of 0 does nothing", 0.5, 0, pixels, null],
    ["500 px down are held to a change of 0.1", 0.8, 500, pixels, 0.7],
    ["500 px up are held to a change of 0.1 too", 0.5, -500, pixels, 0.6],
    ["never above 1", 0.98, -100, pixels, 1],
    ["never below 0", 0.02, 100, pixels, 0],
    ["no call when the rounded value is the same", 0.5, 5, pixels, null],
    ["no call at the top already", 1, -100, pixels, null],
  ])("%s", (_why, volume, deltaY, mode, expected) => {
    expect(wheelVolume(volume, deltaY, mode)).toBe(expected);
  });
});

describe("the volume control's mute button", () => {
  it("unmutes to 1.0 after the slider went to 0 with no mute press", () => {
    const memory = createMuteMemory();
    expect(memory.next(0)).toBe(1);
  });

  it.each([
    [0, "muted"],
    [0.49, "low"],
    [0.5, "high"],
  ] as const)("at %d the icon is %s", (volume, icon) => {
    expect(volumeIcon(volume)).toBe(icon);
  });
});
