import { describe, expect, it } from "vitest";

import { isPlaybackJump, type JumpFields } from "./playback-jumps";

const playing: JumpFields = { status: "playing", currentTrackId: 7, positionMs: 10_000, durationMs: 200_000, lastUpdatedTime: 50_000 };

describe("a seek or a track change for the frames sent ahead", () => {
  it.each<[string, Partial<JumpFields>, boolean]>([
    ["the same report", {}, false],
    ["a report where the clock ran on to", { positionMs: 11_000, lastUpdatedTime: 51_000 }, false],
    ["a report 200 ms off the clock", { positionMs: 11_200, lastUpdatedTime: 51_000 }, false],
    ["a seek forward", { positionMs: 60_000, lastUpdatedTime: 51_000 }, true],
    ["a seek back", { positionMs: 2_000, lastUpdatedTime: 51_000 }, true],
    ["a seek back to the start (repeat one)", { positionMs: 0, lastUpdatedTime: 51_000 }, true],
    ["another track", { currentTrackId: 8 }, true],
    ["the queue ending", { currentTrackId: null, status: "stopped" }, true],
    ["a pause where it plays", { status: "paused", positionMs: 11_000, lastUpdatedTime: 51_000 }, false],
  ])("%s", (_name, change, jump) => {
    expect(isPlaybackJump(playing, { ...playing, ...change })).toBe(jump);
  });

  it("takes a paused position as standing still", () => {
    const paused = { ...playing, status: "paused" as const };
    expect(isPlaybackJump(paused, { ...paused, status: "playing", lastUpdatedTime: 60_000 })).toBe(false);
    expect(isPlaybackJump(paused, { ...paused, positionMs: 20_000, lastUpdatedTime: 60_000 })).toBe(true);
  });
});
