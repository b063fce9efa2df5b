import { MutationObserver, QueryObserver, type QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { settingsFixture } from "../test/fake-core/settings-fixture";
import { toastStore } from "../ui/toast-store";
import { createQueryClient } from "./query-client";
import { queryKeys } from "./query-keys";
import type { GroupUpdate } from "./settings-api";
import { changeSettingsGroup, mergeIntoCachedGroup, settingsGroupOptions, settingsQueryOptions, updateSettingsOptions } from "./settings-query";
import type { Settings, SettingsUpdate } from "./generated/wire-types";

vi.mock("./bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
const settle = () => vi.advanceTimersByTimeAsync(50);
const cached = () => client.getQueryData<Settings>(queryKeys.settings());
const toasts = () => toastStore.getState().toasts.filter((t) => !t.closing).map((t) => t.message);

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  core = newFakeCore({ ...newFakeCore().state, settings: settingsFixture() });
  // The core keeps the group as sent and adds what it normalises.
  core.reply("update_settings", ({ update }: { update: SettingsUpdate }) => ({
    ...settingsFixture(),
    [update.group]: { ...update.value, normalised: true },
  }));
  client = createQueryClient();
});
afterEach(() => {
  client.clear();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const write = (update: GroupUpdate) => new MutationObserver(client, updateSettingsOptions(client)).mutate(update).catch(() => {});
const layoutWith = (change: object) => ({ ...settingsFixture().layout, ...change });

describe("writing a settings group", () => {
  it("shows the group in the cache at once, then takes the core's reply", async () => {
    client.setQueryData(queryKeys.settings(), settingsFixture());
    core.hold("update_settings");
    const done = write({ group: "layout", value: layoutWith({ sidebarCollapsed: true }) });
    await settle();
    expect(cached()?.layout).toEqual(layoutWith({ sidebarCollapsed: true }));
    expect(cached()?.general).toEqual(settingsFixture().general);
    core.release("update_settings");
    await settle();
    await done;
    expect(cached()?.layout).toEqual(layoutWith({ sidebarCollapsed: true, normalised: true }));
    expect(core.callsOf("update_settings")[0]?.args).toEqual({ update: { group: "layout", value: layoutWith({ sidebarCollapsed: true }) } });
  });

  it("a failure puts the cache back and is presented once, by the global handler", async () => {
    client.setQueryData(queryKeys.settings(), settingsFixture());
    core.reject("update_settings", { code: "SETTINGS_INVALID_VALUE", message: "m", severity: "warning" });
    await Promise.all([write({ group: "layout", value: layoutWith({ sidebarWidth: 10 }) }), settle()]);
    expect(cached()).toEqual(settingsFixture());
    expect(toasts()).toHaveLength(1);
    expect(core.callsOf("log_ui_message")).toHaveLength(1);
  });

  it("a failed write does not undo a newer write that was answered first", async () => {
    // Replies settle when the test says, newest first.
    const tasks: (() => void)[] = [];
    core = newFakeCore(core.state, (run) => tasks.push(run));
    core.reply("update_settings", ({ update }: { update: SettingsUpdate }) => {
      if (update.group === "layout") throw new Error("refused");
      if (update.group !== "lyrics") throw new Error("this test writes the layout and the lyrics only");
      return { ...settingsFixture(), lyrics: update.value };
    });
    client.setQueryData(queryKeys.settings(), settingsFixture());
    const first = write({ group: "layout", value: layoutWith({ sidebarWidth: 10 }) });
    const second = write({ group: "lyrics", value: { fontSize: "large" } as Settings["lyrics"] });
    await settle();
    expect(tasks).toHaveLength(2);
    tasks.pop()?.();
    await second;
    tasks.pop()?.();
    await first;
    expect(cached()?.layout).toEqual(settingsFixture().layout);
    expect(cached()?.lyrics).toEqual({ fontSize: "large" });
  });
  it("an older write's reply does not undo a newer write of the same group still on its way", async () => {
    const tasks: (() => void)[] = [];
    core = newFakeCore(core.state, (run) => tasks.push(run));
    core.reply("update_settings", ({ update }: { update: SettingsUpdate }) => ({ ...settingsFixture(), [update.group]: update.value }));
    client.setQueryData(queryKeys.settings(), settingsFixture());
    const first = write({ group: "layout", value: layoutWith({ sidebarWidth: 240 }) });
    await settle();
    const second = write({ group: "layout", value: layoutWith({ sidebarWidth: 180 }) });
    await settle();
    expect(tasks).toHaveLength(2);
    tasks.shift()?.();
    await first;
    expect(cached()?.layout.sidebarWidth).toBe(180);
    tasks.shift()?.();
    await second;
    expect(cached()?.layout.sidebarWidth).toBe(180);
  });
});

describe("merging into the cached group", () => {
  it("sends nothing while the settings have not loaded, then merges into what loaded", async () => {
    // No seed, and the core holds its answer: a Ctrl+B now must not write a layout of defaults.
    core.hold("get_settings");
    const stop = new QueryObserver(client, settingsQueryOptions()).subscribe(() => {});
    await settle();
    expect(mergeIntoCachedGroup(client, "layout", { sidebarCollapsed: true })).toBeUndefined();
    expect(changeSettingsGroup(client, "layout", { sidebarCollapsed: true })).toBe(false);
    await settle();
    expect(core.callsOf("update_settings")).toEqual([]);

    core.release("get_settings");
    await settle();
    expect(changeSettingsGroup(client, "layout", { sidebarCollapsed: true })).toBe(true);
    await settle();
    const sent = core.callsOf("update_settings").map((c) => (c.args.update as SettingsUpdate).value);
    expect(sent).toEqual([layoutWith({ sidebarCollapsed: true })]);
    stop();
  });

  it("two quick changes build on each other, not on what was rendered", async () => {
    client.setQueryData(queryKeys.settings(), settingsFixture());
    core.hold("update_settings");
    changeSettingsGroup(client, "layout", { sidebarCollapsed: true });
    await settle();
    changeSettingsGroup(client, "layout", { rightPanelOpen: false });
    await settle();
    const sent = core.callsOf("update_settings").map((c) => (c.args.update as SettingsUpdate).value);
    expect(sent[1]).toEqual(layoutWith({ sidebarCollapsed: true, rightPanelOpen: false }));
    core.release("update_settings");
    await settle();
  });

  it.each([
    ["in one tick", 0],
    ["10 ms apart while the settings are being fetched again", 10],
  ])("two changes to other keys of one group %s both reach the last write", async (_when, apart) => {
    client.setQueryData(queryKeys.settings(), settingsFixture());
    core.hold("update_settings");
    core.hold("get_settings");
    void client.refetchQueries({ queryKey: queryKeys.settings() });
    changeSettingsGroup(client, "layout", { sidebarCollapsed: true });
    if (apart > 0) await vi.advanceTimersByTimeAsync(apart);
    changeSettingsGroup(client, "layout", { rightPanelOpen: false });
    expect(cached()?.layout).toEqual(layoutWith({ sidebarCollapsed: true, rightPanelOpen: false }));
    await settle();
    const sent = core.callsOf("update_settings").map((c) => (c.args.update as SettingsUpdate).value);
    expect(sent).toEqual([layoutWith({ sidebarCollapsed: true }), layoutWith({ sidebarCollapsed: true, rightPanelOpen: false })]);
    core.release("update_settings");
    core.release("get_settings");
    await settle();
    // The last reply holds both keys, and the cancelled fetch did not put the old group back.
    expect(cached()?.layout).toEqual(layoutWith({ sidebarCollapsed: true, rightPanelOpen: false, normalised: true }));
  });
});

describe("reading one settings group", () => {
  it("gives that group as cached: unchanged by a write of another group, the new value after a write of its own", async () => {
    client.setQueryData(queryKeys.settings(), settingsFixture());
    const observer = new QueryObserver(client, settingsGroupOptions("general"));
    const stop = observer.subscribe(() => {});
    expect(observer.getCurrentResult().data).toEqual(settingsFixture().general);
    const audioSaved = write({ group: "audio", value: { ...settingsFixture().audio, eqPreset: "custom1" } });
    await settle();
    await audioSaved;
    expect(cached()?.audio.eqPreset).toBe("custom1");
    expect(observer.getCurrentResult().data).toEqual(settingsFixture().general);
    const generalSaved = write({ group: "general", value: { ...settingsFixture().general, compactStart: "bar" } });
    await settle();
    await generalSaved;
    expect(observer.getCurrentResult().data).toEqual({ ...settingsFixture().general, compactStart: "bar", normalised: true });
    stop();
  });
});
