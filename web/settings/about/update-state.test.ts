// The updates section's and the banner's readings of the core's status: the state line of every
// phase, the percent, "Check now", what an offer allows by install kind, and when the banner shows.
import { describe, expect, it } from "vitest";

import type { UpdateStatusDto } from "../../ipc/generated/wire-types";
import { bannerButtons, bannerState, canCheckNow, downloadPercent, offerAction, stateLine } from "./update-state";

const offered = (version: string, size: number | null = 1000) => ({ version, date: "2025-03-04", notes: "", size });

function status(change: Partial<UpdateStatusDto> = {}): UpdateStatusDto {
  return {
    currentVersion: "2.0",
    install: "deb",
    enabled: true,
    canInstall: true,
    phase: "idle",
    available: null,
    received: 0,
    error: null,
    checkedAt: null,
    ...change,
  };
}

describe("the state line", () => {
  it.each<[string, Partial<UpdateStatusDto>, ReturnType<typeof stateLine>]>([
    ["checks off and idle: checks are off", { enabled: false }, { key: "state_off" }],
    ["checks on and idle: a check comes soon", {}, { key: "state_idle" }],
    ["checking", { phase: "checking" }, { key: "state_checking" }],
    ["up to date, never checked: no time", { phase: "upToDate" }, { key: "state_up_to_date", version: "2.0" }],
    ["up to date with the check's time", { phase: "upToDate", checkedAt: 5 }, { key: "state_up_to_date_checked", version: "2.0", checkedAt: 5 }],
    ["available", { phase: "available", available: offered("2.1") }, { key: "state_available" }],
    ["downloading with a size: the percent", { phase: "downloading", available: offered("2.1", 1000), received: 505 }, { key: "state_downloading_percent", percent: 50 }],
    ["downloading without a size: no percent", { phase: "downloading", available: offered("2.1", null), received: 505 }, { key: "state_downloading" }],
    ["downloading with a size of 0: no percent", { phase: "downloading", available: offered("2.1", 0), received: 505 }, { key: "state_downloading" }],
    ["ready", { phase: "ready" }, { key: "state_ready" }],
    ["installing", { phase: "installing" }, { key: "state_installing" }],
    ["failed, with the code", { phase: "failed", error: "ONLINE_OFFLINE" }, { key: "state_failed", error: "ONLINE_OFFLINE" }],
    ["a checks-off state other than idle is that state", { enabled: false, phase: "checking" }, { key: "state_checking" }],
  ])("%s", (_, change, line) => {
    expect(stateLine(status(change))).toEqual(line);
  });

  it("is empty while the core has answered no status", () => {
    expect(stateLine(undefined)).toBeNull();
  });
});

describe("the percent", () => {
  it.each<[number | null, number, number | null]>([
    [1000, 0, 0],
    [1000, 999, 99],
    [1000, 1000, 100],
    // More received than offered: never above 100.
    [1000, 5000, 100],
    [3, 1, 33],
    [null, 500, null],
    [0, 500, null],
  ])("size %s, received %s: %s", (size, received, percent) => {
    expect(downloadPercent(status({ phase: "downloading", available: offered("2.1", size), received }))).toBe(percent);
  });
});

describe("Check now", () => {
  it.each<[string, UpdateStatusDto | undefined, boolean]>([
    ["without a status", undefined, false],
    ["checks off and idle: checks once all the same", status({ enabled: false }), true],
    ["up to date", status({ phase: "upToDate" }), true],
    ["available", status({ phase: "available" }), true],
    ["failed", status({ phase: "failed" }), true],
    ["checking", status({ phase: "checking" }), false],
    ["downloading", status({ phase: "downloading" }), false],
    ["ready", status({ phase: "ready" }), false],
    ["installing", status({ phase: "installing" }), false],
  ])("%s", (_, given, enabled) => {
    expect(canCheckNow(given)).toBe(enabled);
  });
});

describe("what an offered version allows", () => {
  it.each<[string, Partial<UpdateStatusDto>, string, string[]]>([
    ["a .deb install, available: download", { install: "deb", phase: "available" }, "download", ["later", "details", "download"]],
    ["the Windows installer, ready: restart", { install: "windows", phase: "ready" }, "install", ["later", "details", "install"]],
    ["a .deb install, downloading: no buttons but later and details", { install: "deb", phase: "downloading" }, "download", ["later", "details"]],
    ["installing: no buttons at all", { install: "deb", phase: "installing" }, "install", []],
    ["nix, available: the command, never download", { install: "nix", phase: "available" }, "nix", ["later", "details"]],
    ["nix, ready (as a status may say): never restart", { install: "nix", phase: "ready", canInstall: true }, "nix", ["later", "details"]],
    ["other, available: only the download page", { install: "other", phase: "available", canInstall: true }, "open-page", ["later", "details", "open-page"]],
    ["other, ready: still only the download page", { install: "other", phase: "ready" }, "open-page", ["later", "details"]],
    ["a .deb install that cannot install: no download", { install: "deb", phase: "available", canInstall: false }, "download", ["later", "details"]],
  ])("%s", (_, change, action, buttons) => {
    const given = status({ available: offered("2.1"), ...change });
    expect(offerAction(given)).toBe(action);
    expect(bannerButtons(given)).toEqual(buttons);
  });
});

describe("the banner", () => {
  const unanswered = { checkUpdates: false, updatesPrompted: false };
  const none = new Set<string>();

  it.each<[string, Parameters<typeof bannerState>[0], ReturnType<typeof bannerState>]>([
    ["asks once the core answered, checks off and never asked", { status: status({ enabled: false }), online: unanswered, dismissed: none }, { kind: "ask" }],
    ["asks nothing without a status (no updater to say yes to)", { status: undefined, online: unanswered, dismissed: none }, { kind: "hidden" }],
    ["asks nothing while the settings load", { status: status(), online: undefined, dismissed: none }, { kind: "hidden" }],
    ["asks nothing once answered", { status: status(), online: { checkUpdates: false, updatesPrompted: true }, dismissed: none }, { kind: "hidden" }],
    ["asks nothing with checks on", { status: status(), online: { checkUpdates: true, updatesPrompted: false }, dismissed: none }, { kind: "hidden" }],
    ["asks nothing when the keys are missing", { status: status(), online: {}, dismissed: none }, { kind: "hidden" }],
    [
      "shows an offer available",
      { status: status({ phase: "available", available: offered("2.1") }), online: { checkUpdates: true }, dismissed: none },
      { kind: "offer", phase: "available", version: "2.1" },
    ],
    [
      "shows an offer downloading",
      { status: status({ phase: "downloading", available: offered("2.1") }), online: { checkUpdates: true }, dismissed: none },
      { kind: "offer", phase: "downloading", version: "2.1" },
    ],
    ["hides up to date", { status: status({ phase: "upToDate" }), online: { checkUpdates: true }, dismissed: none }, { kind: "hidden" }],
    [
      "hides a failed attempt even with an offer",
      { status: status({ phase: "failed", available: offered("2.1") }), online: { checkUpdates: true }, dismissed: none },
      { kind: "hidden" },
    ],
    [
      "hides 2.1 after Later for 2.1",
      { status: status({ phase: "available", available: offered("2.1") }), online: { checkUpdates: true }, dismissed: new Set(["2.1"]) },
      { kind: "hidden" },
    ],
    [
      "shows 2.2 again after Later for 2.1",
      { status: status({ phase: "available", available: offered("2.2") }), online: { checkUpdates: true }, dismissed: new Set(["2.1"]) },
      { kind: "offer", phase: "available", version: "2.2" },
    ],
  ])("%s", (_, input, state) => {
    expect(bannerState(input)).toEqual(state);
  });
});
