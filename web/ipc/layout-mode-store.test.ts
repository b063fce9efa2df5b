import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { toastStore } from "../ui/toast-store";
import { createLayoutModeStore, defaultMiniFor, fullWindowSizeWaitMs, nextCompactLayout, type LayoutModeStore } from "./layout-mode-store";
import type { LayoutMode } from "./generated/wire-types";
import type { AppError } from "./generated/wire-types";

vi.mock("./bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let store: LayoutModeStore;
// The way back to the full window waits for the window's new size: each wait the store started,
// with its limit and signal, and a way to end it as the window's resize would. Unless a test says
// otherwise the window takes its size at once.
interface SizeWait {
  capMs: number;
  signal: AbortSignal;
  sized: () => void;
}
let sizeWaits: SizeWait[];
let sizeAtOnce: boolean;
const settle = () => vi.advanceTimersByTimeAsync(50);
const toasts = () => toastStore.getState().toasts.filter((t) => !t.closing).map((t) => t.message);
const failure = { code: "WINDOW_CONTROL_FAILED", message: "m", severity: "high" } satisfies AppError;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  core = newFakeCore();
  // The core answers with the mode it took and the compact layout it remembers.
  let lastMini: LayoutMode = "miniBar";
  core.reply("set_layout_mode", ({ mode }: { mode: LayoutMode }) => {
    if (mode !== "full") lastMini = mode;
    return { mode, lastMini };
  });
  core.reply("get_layout_state", { mode: "miniStrip", lastMini: "miniStrip" });
  sizeWaits = [];
  sizeAtOnce = true;
  store = createLayoutModeStore(undefined, (capMs, signal) => {
    if (sizeAtOnce) return Promise.resolve();
    return new Promise((sized) => {
      sizeWaits.push({ capMs, signal, sized });
      signal.addEventListener("abort", () => sized());
    });
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the layout mode helpers", () => {
  it.each<[LayoutMode, LayoutMode]>([
    ["miniBar", "miniSquare"],
    ["miniStrip", "miniVisualizer"],
    ["miniVisualizer", "miniBar"],
    ["full", "full"],
  ])("after %s comes %s", (mode, next) => {
    expect(nextCompactLayout(mode)).toBe(next);
  });

  it.each<[unknown, LayoutMode | null]>([
    ["last_used", null],
    ["bar", "miniBar"],
    ["visualizer", "miniVisualizer"],
    ["toString", null],
    [undefined, null],
  ])("compactStart %s opens %s", (setting, mode) => {
    expect(defaultMiniFor(setting)).toBe(mode);
  });
});

describe("the layout mode store", () => {
  it("three quick changes reach the core in order, each after the one before settled", async () => {
    core.hold("set_layout_mode");
    void store.getState().setLayout("full");
    void store.getState().toggleCompact();
    void store.getState().toggleCompact();
    expect(store.getState().layout).toBe("full");
    await settle();
    expect(core.callsOf("set_layout_mode")).toHaveLength(1);
    for (let i = 0; i < 3; i++) {
      core.release("set_layout_mode");
      core.hold("set_layout_mode");
      await settle();
    }
    expect(core.callsOf("set_layout_mode").map((c) => c.args.mode)).toEqual(["full", "miniBar", "full"]);
  });

  it.each<[string, boolean, LayoutMode, LayoutMode]>([
    ["a refusal takes what the core reports", false, "miniStrip", "miniStrip"],
    ["a refusal with an unreadable state falls back to the full window", true, "full", "miniSquare"],
  ])("%s, and presents the refusal", async (_why, stateFails, layout, lastMini) => {
    // No body behind the command yet: a plain-text refusal, shown with the fallback text.
    core.reject("set_layout_mode", "Command set_layout_mode not found");
    if (stateFails) core.reject("get_layout_state", failure);
    const done = store.getState().setLayout("miniSquare");
    expect(store.getState()).toMatchObject({ layout: "miniSquare", lastMini: "miniSquare" });
    await settle();
    await done;
    expect(store.getState()).toMatchObject({ layout, lastMini });
    expect(toasts()).toEqual(["An error occurred. Please try again."]);
  });

  it("toggleCompact opens defaultMini, else lastMini, and returns to full", async () => {
    store.getState().setDefaultMini("miniVisualizer");
    await Promise.all([store.getState().toggleCompact(), settle()]);
    expect(store.getState()).toMatchObject({ layout: "miniVisualizer", lastMini: "miniVisualizer" });
    await Promise.all([store.getState().toggleCompact(), settle()]);
    expect(store.getState().layout).toBe("full");
    store.getState().setDefaultMini(null);
    store.setState({ lastMini: "miniSquare" });
    await Promise.all([store.getState().enterCompact(), settle()]);
    expect(store.getState().layout).toBe("miniSquare");
    await Promise.all([store.getState().enterCompact(), settle()]);
    expect(core.callsOf("set_layout_mode").map((c) => c.args.mode)).toEqual(["miniVisualizer", "full", "miniSquare"]);
  });

  it("a change made while nothing is in flight reaches the core in the caller's own task", () => {
    void store.getState().setLayout("miniBar");
    // No await between: the call left before the page could draw the player.
    expect(core.callsOf("set_layout_mode").map((c) => c.args.mode)).toEqual(["miniBar"]);
  });

  it("the way back to the full window is drawn once the window has its new size, the compact layouts at once", async () => {
    sizeAtOnce = false;
    await Promise.all([store.getState().setLayout("miniBar"), settle()]);
    expect(store.getState()).toMatchObject({ layout: "miniBar", shown: "miniBar" });
    expect(sizeWaits).toEqual([]);

    const back = store.getState().setLayout("full");
    expect(core.callsOf("set_layout_mode").map((c) => c.args.mode)).toEqual(["miniBar", "full"]);
    expect(store.getState().layout).toBe("full");
    await Promise.all([back, settle()]);
    // The core has answered, but the window has not taken its size yet: the player stays drawn.
    expect(store.getState().shown).toBe("miniBar");
    expect(sizeWaits.map((wait) => wait.capMs)).toEqual([fullWindowSizeWaitMs]);
    sizeWaits[0]?.sized();
    await settle();
    expect(store.getState().shown).toBe("full");
    // From the full window, the full window asks for no wait.
    await Promise.all([store.getState().setLayout("full"), settle()]);
    expect(sizeWaits).toHaveLength(1);
  });

  it.each<[string, (s: LayoutModeStore) => Promise<void>, LayoutMode]>([
    ["Ctrl+Shift+M again goes back to the compact layout", (s) => s.getState().toggleCompact(), "miniBar"],
    ["another compact layout", (s) => s.getState().setLayout("miniSquare"), "miniSquare"],
    ["the core's report read by hydrate", (s) => s.getState().hydrate(), "miniStrip"],
  ])("a full window still waiting for its size gives way to %s", async (_why, next, layout) => {
    sizeAtOnce = false;
    await Promise.all([store.getState().setLayout("miniBar"), settle()]);
    void store.getState().setLayout("full");
    await Promise.all([next(store), settle()]);
    expect(sizeWaits[0]?.signal.aborted).toBe(true);
    sizeWaits[0]?.sized();
    await settle();
    expect(store.getState()).toMatchObject({ layout, shown: layout });
  });

  it("a refused way back keeps the layout the core reports, even once the window's size comes", async () => {
    sizeAtOnce = false;
    await Promise.all([store.getState().setLayout("miniBar"), settle()]);
    core.reject("set_layout_mode", failure);
    core.reply("get_layout_state", { mode: "miniBar", lastMini: "miniBar" });
    await Promise.all([store.getState().setLayout("full"), settle()]);
    sizeWaits[0]?.sized();
    await settle();
    expect(store.getState()).toMatchObject({ layout: "miniBar", shown: "miniBar" });
    // The toggle goes from what the core reported.
    core.reply("set_layout_mode", { mode: "full", lastMini: "miniBar" });
    void store.getState().toggleCompact();
    expect(core.callsOf("set_layout_mode").at(-1)?.args.mode).toBe("full");
  });

  it("hydrate takes the core's layout and ignores a failure", async () => {
    await Promise.all([store.getState().hydrate(), settle()]);
    expect(store.getState()).toMatchObject({ layout: "miniStrip", lastMini: "miniStrip" });
    core.reject("get_layout_state", failure);
    await Promise.all([store.getState().hydrate(), settle()]);
    expect(store.getState().layout).toBe("miniStrip");
    expect(toasts()).toEqual([]);
  });
});
