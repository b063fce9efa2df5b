import { describe, expect, it } from "vitest";

import { settingsFixture } from "../../test/fake-core/settings-fixture";
import { onlineState } from "./online-state";

const base = { ...settingsFixture().online, lyrics: false, covers: false, artistInfo: false, tagMatching: false };

describe("the online state line", () => {
  it.each([
    ["no settings yet", undefined, undefined, false, null],
    ["no settings, even while asking", undefined, { offline: false }, true, null],
    ["asking, off", { ...base, enabled: false }, undefined, true, "waiting"],
    ["asking while on and offline", { ...base, enabled: true, lyrics: true }, { offline: true }, true, "waiting"],
    ["off", { ...base, enabled: false }, { offline: false }, false, "off"],
    ["off outranks offline", { ...base, enabled: false, lyrics: true }, { offline: true }, false, "off"],
    ["on and offline", { ...base, enabled: true, covers: true }, { offline: true }, false, "offline"],
    ["on, a feature, status not loaded", { ...base, enabled: true, tagMatching: true }, undefined, false, "on"],
    ["on, only artist information", { ...base, enabled: true, artistInfo: true }, { offline: false }, false, "on"],
    ["on, no feature", { ...base, enabled: true }, { offline: false }, false, "on_none"],
    ["on, only background and auto-accept", { ...base, enabled: true, background: true, autoAcceptMatches: true }, { offline: false }, false, "on_none"],
    ["a group missing its keys", {}, { offline: false }, false, "off"],
  ] as const)("%s", (_name, settings, status, enabling, expected) => {
    expect(onlineState(settings, status, enabling)).toBe(expected);
  });
});
