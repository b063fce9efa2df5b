import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { FakeCore } from "./fake-core";
import { defaultFakeState } from "./records";

describe("the fake core's inspector commands", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const outcome = async (promise: Promise<unknown>) => {
    const settled = promise.then(
      (value) => ({ ok: true, value }),
      (error: unknown) => ({ ok: false, error }),
    );
    await vi.runAllTimersAsync();
    return settled;
  };

  it("answers a track's details, and TRACK_NOT_FOUND with a code once the track is gone", async () => {
    const state = defaultFakeState();
    state.trackLibrary.count = 3;
    state.trackDetails.over[2] = { unavailable: true, bpm: 90 };
    const core = new FakeCore(state);
    expect(await outcome(core.bridge.invoke("track_details", { trackId: 2 }))).toEqual({
      ok: true,
      value: expect.objectContaining({ id: 2, title: "Track 2", unavailable: true, bpm: 90, path: "/music/Artist 02/Album 002/Track 2.flac" }),
    });
    state.trackLibrary.count = 1;
    expect(await outcome(core.bridge.invoke("track_reveal", { trackId: 2 }))).toEqual({ ok: false, error: expect.objectContaining({ code: "TRACK_NOT_FOUND" }) });
  });

  it("answers from the state again once a rejection is restored", async () => {
    const state = defaultFakeState();
    state.trackLibrary.count = 1;
    const core = new FakeCore(state);
    core.reject("track_details", "Call refused");
    expect((await outcome(core.bridge.invoke("track_details", { trackId: 1 }))).ok).toBe(false);
    core.restore("track_details");
    expect((await outcome(core.bridge.invoke("track_details", { trackId: 1 }))).ok).toBe(true);
  });
});
