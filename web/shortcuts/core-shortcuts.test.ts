import { describe, expect, it } from "vitest";

import { createLayoutModeStore, defaultMiniFor } from "../ipc/layout-mode-store";
import type { LayoutMode } from "../ipc/generated/wire-types";
import { coreShortcuts, createMuteMemory, seekTarget, steppedVolume } from "./core-shortcuts";
import type { ShortcutAction } from "./shortcut-registry";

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

describe("the compact layout actions", () => {
  /** A layout store over a core that takes every mode, remembering the compact one last entered. */
  function layoutStore(state: { layout: LayoutMode; lastMini: LayoutMode; defaultMini: LayoutMode | null }) {
    let lastMini = state.lastMini;
    const sent: LayoutMode[] = [];
    const store = createLayoutModeStore({
      setLayoutMode: (mode: LayoutMode) => {
        sent.push(mode);
        if (mode !== "full") lastMini = mode;
        return Promise.resolve({ mode, lastMini });
      },
      getLayoutState: () => Promise.resolve({ mode: "full" as LayoutMode, lastMini }),
    });
    store.setState(state);
    return { store, sent };
  }
  const action = (actions: ShortcutAction[], id: string) => {
    const found = actions.find((candidate) => candidate.id === id);
    if (!found) throw new Error(`no action ${id}`);
    return found;
  };

  it.each<[string, LayoutMode, LayoutMode, LayoutMode | null, LayoutMode]>([
    ["compactStart visualizer opens the visualizer, whatever was used last", "full", "miniBar", defaultMiniFor("visualizer"), "miniVisualizer"],
    ["last_used opens the one used last", "full", "miniStrip", defaultMiniFor("last_used"), "miniStrip"],
    ["from a compact layout it returns to the full window", "miniSquare", "miniSquare", "miniBar", "full"],
  ])("Ctrl+Shift+M: %s", async (_why, layout, lastMini, defaultMini, expected) => {
    const { store, sent } = layoutStore({ layout, lastMini, defaultMini });
    const toggle = action(coreShortcuts({ layout: store, navigate: () => {} }), "window.compact_toggle");
    expect(toggle).toMatchObject({ defaultBindings: ["Ctrl+Shift+M"], allowInInput: true, group: "view" });
    await toggle.run();
    expect(store.getState().layout).toBe(expected);
    expect(sent).toEqual([expected]);
  });

  it.each<[LayoutMode, boolean, boolean, LayoutMode | null]>([
    // layout, navigation enabled, next layout enabled, where "Next compact layout" goes
    ["full", true, false, null],
    ["miniBar", false, true, "miniSquare"],
    ["miniVisualizer", false, true, "miniBar"],
  ])("in %s the navigation actions are enabled: %s; the next layout: %s", async (layout, navigation, next, target) => {
    const { store, sent } = layoutStore({ layout, lastMini: "miniBar", defaultMini: null });
    const paths: string[] = [];
    const actions = coreShortcuts({ layout: store, navigate: (path) => paths.push(path) });
    for (const id of ["navigation.home", "navigation.tracks", "navigation.settings"]) expect(action(actions, id).isEnabled?.(), id).toBe(navigation);
    const nextLayout = action(actions, "window.compact_next_layout");
    expect(nextLayout).toMatchObject({ defaultBindings: [], allowInInput: true });
    expect(nextLayout.isEnabled?.()).toBe(next);
    if (target === null) return;
    await nextLayout.run();
    expect(sent).toEqual([target]);
    expect(store.getState().layout).toBe(target);
  });
});
