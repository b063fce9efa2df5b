import { describe, expect, it } from "vitest";

import { clampFadeDuration, shownFadeDuration, shownTransitionMode, transitionKeys, transitionModes, type TransitionMode } from "./transition-mode";

describe("the transition cards and their two keys", () => {
  it.each<[TransitionMode, boolean, boolean]>([
    ["off", false, false],
    ["fade", true, true],
    ["gapless", false, true],
  ])("%s stores fadeEnabled %s and gaplessEnabled %s, and reads back as itself", (mode, fadeEnabled, gaplessEnabled) => {
    expect(transitionKeys(mode)).toEqual({ fadeEnabled, gaplessEnabled });
    expect(shownTransitionMode(transitionKeys(mode))).toBe(mode);
  });

  it.each<[{ fadeEnabled?: boolean; gaplessEnabled?: boolean }, TransitionMode]>([
    [{ fadeEnabled: true, gaplessEnabled: false }, "fade"],
    [{ fadeEnabled: false, gaplessEnabled: true }, "gapless"],
    [{ fadeEnabled: false, gaplessEnabled: false }, "off"],
    // A group without the gapless key reads it as the core's default, on.
    [{ fadeEnabled: false }, "gapless"],
    [{}, "gapless"],
  ])("%j shows %s", (keys, mode) => {
    expect(shownTransitionMode(keys)).toBe(mode);
  });

  it("offers the modes in the order off, crossfade, gapless", () => {
    expect(transitionModes).toEqual(["off", "fade", "gapless"]);
  });
});

describe("the crossfade length", () => {
  it.each<[number | undefined, number]>([
    [undefined, 3000],
    [0, 3000],
    [500, 500],
    [2500, 2500],
    [12_000, 12_000],
  ])("stored %s shows %s", (stored, shown) => {
    expect(shownFadeDuration(stored)).toBe(shown);
  });

  it.each<[number, number]>([
    [12_000, 12_000],
    [12_500, 12_000],
    [500, 500],
    [0, 500],
    [4999.6, 5000],
  ])("%s is saved as %s", (moved, saved) => {
    expect(clampFadeDuration(moved)).toBe(saved);
  });
});
