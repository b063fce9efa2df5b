import { describe, expect, it } from "vitest";

import { FakeCommandError } from "./command-error";
import { defaultHandlers } from "./handlers";
import { defaultFakeState } from "./records";
import { settingsFixture } from "./settings-fixture";
import type { Settings } from "../../ipc/generated/wire-types";

const update = defaultHandlers.update_settings!;

function refusal(group: "playback" | "audio", change: Record<string, unknown>): string | null {
  const state = { ...defaultFakeState(), settings: settingsFixture() };
  const before = structuredClone(state.settings);
  try {
    update(state, { update: { group, value: { ...state.settings[group], ...change } } as never });
    return null;
  } catch (error) {
    expect(error).toBeInstanceOf(FakeCommandError);
    // Nothing of a refused group is kept.
    expect(state.settings).toEqual(before);
    const wire = (error as FakeCommandError).wire;
    expect(wire.code).toBe("SETTINGS_INVALID_VALUE");
    return wire.message;
  }
}

describe("the fake core's playback and audio rules", () => {
  it.each<["playback" | "audio", Record<string, unknown>, string | null]>([
    ["playback", { fadeDurationMs: 12_000, fadeEnabled: true }, null],
    ["playback", { fadeDurationMs: 499 }, "playback.fadeDurationMs"],
    ["playback", { fadeDurationMs: 12_001 }, "playback.fadeDurationMs"],
    ["playback", { sleepFadeMs: 120_000 }, null],
    ["playback", { sleepFadeMs: 120_001 }, "playback.sleepFadeMs"],
    ["playback", { resumeOnStart: "later" }, "playback.resumeOnStart"],
    ["audio", { outputDevice: "__default" }, null],
    ["audio", { outputDevice: "x".repeat(257) }, "audio.outputDevice"],
    ["audio", { preampDb: 12.5 }, "audio.preampDb"],
    ["audio", { eqCustom: [[1, 2], [], []] }, "audio.eqCustom"],
    ["audio", { eqPreset: "custom4" }, "audio.eqPreset"],
    ["audio", { bufferMs: "30" }, "audio.bufferMs"],
  ])("%s %j: %s", (group, change, key) => {
    const message = refusal(group, change);
    if (key === null) expect(message).toBeNull();
    else expect(message).toContain(key);
  });

  it("keeps an accepted group whole and answers every group", () => {
    const state = { ...defaultFakeState(), settings: settingsFixture() };
    const value = { ...state.settings.audio, eqPreset: "custom1", eqEnabled: true } as Settings["audio"];
    const reply = update(state, { update: { group: "audio", value } });
    expect(reply.audio).toEqual(value);
    expect(reply.playback).toEqual(settingsFixture().playback);
  });
});
