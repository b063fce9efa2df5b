import { describe, expect, it } from "vitest";
import type { StateStorage } from "zustand/middleware";

import { resolvePresetSettings } from "./resolve-preset-settings";
import { resolveVisualizerModel } from "./resolve-visualizer-model";
import { createVisualizerModelStore, defaultVisualizerModel, visualizerModelStorageKey } from "./visualizer-model-store";
import { visualizerPresets } from "./visualizer-presets";
import { visualizerRateSettings } from "./visualizer-rate-settings";
import type { PresetSettingEntry, VisualizerPreset } from "./preset-types";

const schema: PresetSettingEntry[] = [
  { type: "range", key: "gap", labelKey: "x", min: 0, max: 60, step: 5, default: 30 },
  { type: "range", key: "fine", labelKey: "x", min: 0, max: 1, step: 0.1, default: 0.5 },
  { type: "range", key: "free", labelKey: "x", min: 0, max: 10, step: 0, default: 1 },
  { type: "toggle", key: "glow", labelKey: "x", default: true },
  { type: "select", key: "shape", labelKey: "x", default: "round", options: [{ value: "round", labelKey: "x" }, { value: "square", labelKey: "x" }] },
];

describe("resolvePresetSettings", () => {
  it.each<[string, unknown, Record<string, unknown>]>([
    ["nothing stored gives the defaults", undefined, {}],
    ["33 snaps to 35", { gap: 33 }, { gap: 35 }],
    ["a value past the end is clamped", { gap: 95 }, { gap: 60 }],
    ["a string where a number belongs gives the default", { gap: "40" }, {}],
    ["an infinite number gives the default", { gap: Infinity }, {}],
    ["a step of 0.1 gives no float noise", { fine: 0.30000000000000004 }, { fine: 0.3 }],
    ["a step of 0 does not snap", { free: 3.21 }, { free: 3.21 }],
    ["a toggle takes booleans only", { glow: 0 }, {}],
    ["a select takes its options only", { shape: "square" }, { shape: "square" }],
    ["an unknown option gives the default", { shape: "star" }, {}],
    ["a stored map that is no object gives the defaults", [1, 2], {}],
  ])("%s", (_name, stored, changes) => {
    expect(resolvePresetSettings(schema, stored)).toEqual({ gap: 30, fine: 0.5, free: 1, glow: true, shape: "round", ...changes });
  });
});

const heavy: VisualizerPreset = { ...(visualizerPresets[0] as VisualizerPreset), id: "particles", heavy: true };
const calm: VisualizerPreset = { ...(visualizerPresets[0] as VisualizerPreset), id: "radial" };
const presets = [...visualizerPresets, calm, heavy];

describe("resolveVisualizerModel", () => {
  const model = (over: Partial<typeof defaultVisualizerModel> = {}) => ({ ...defaultVisualizerModel, ...over });
  it.each<[string, Parameters<typeof resolveVisualizerModel>[0], string | null, Partial<typeof defaultVisualizerModel>, boolean, string]>([
    ["nothing chosen gives spectrum bars", "full", null, {}, false, "spectrum-bars"],
    ["the chosen style", "full", null, { selectedModelId: "radial" }, false, "radial"],
    ["the placement's override comes before the chosen style", "info", null, { selectedModelId: "particles", placementPresets: { info: "radial" } }, false, "radial"],
    ["the explicit id comes first", "info", "particles", { placementPresets: { info: "radial" } }, false, "particles"],
    ["the player bar's own default comes before the chosen style", "player-bar", null, { selectedModelId: "radial" }, false, "spectrum-bars"],
    ["an unknown id gives spectrum bars", "full", "lava-lamp", {}, false, "spectrum-bars"],
    ["under power saver particles gives spectrum bars", "full", null, { selectedModelId: "particles" }, true, "spectrum-bars"],
    ["a light style stays under power saver", "full", null, { selectedModelId: "radial" }, true, "radial"],
    ["overrides that are no object count as none", "info", null, { selectedModelId: "radial", placementPresets: "info" as never }, false, "radial"],
  ])("%s", (_name, placement, id, over, powerSaver, expected) => {
    expect(resolveVisualizerModel(placement, id, { model: model(over), powerSaver, presets }).id).toBe(expected);
  });
});

describe("visualizerRateSettings", () => {
  it.each<[string, unknown, boolean, number | null, number]>([
    ["thirty", "thirty", false, 30, 30],
    ["power saver over sixty", "sixty", true, 30, 30],
    ["sixty", "sixty", false, 60, 60],
    ["display", "display", false, null, 30],
    ["an old numeric value counts as display", 60, false, null, 30],
  ])("%s", (_name, visualizerFps, visualizerPowerSaver, drawCap, streamFps) => {
    expect(visualizerRateSettings({ visualizerFps, visualizerPowerSaver } as never)).toEqual({ drawCap, streamFps });
  });

  it("draws at the display's rate before the settings are known", () => {
    expect(visualizerRateSettings(undefined)).toEqual({ drawCap: null, streamFps: 30 });
  });
});

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const storage: StateStorage = {
    getItem: (name) => items.get(name) ?? null,
    setItem: (name, value) => void items.set(name, value),
    removeItem: (name) => void items.delete(name),
  };
  return { items, storage };
}

describe("the visualizer model store", () => {
  it("keeps its fields under zuno-visualizer-model, version 0, and lays stored fields over the defaults", () => {
    const stored = JSON.stringify({ state: { selectedModelId: "radial", presetSettings: { "spectrum-bars": { gap: 10 } } }, version: 0 });
    const { items, storage } = memoryStorage({ [visualizerModelStorageKey]: stored });
    const store = createVisualizerModelStore(storage);
    expect(store.getState()).toMatchObject({ selectedModelId: "radial", presetSettings: { "spectrum-bars": { gap: 10 } }, placementPresets: {}, playerBarSpectrum: false });

    store.getState().setPlayerBarSpectrum(true);
    store.getState().setPresetSetting("spectrum-bars", "mirror", true);
    const written = JSON.parse(items.get(visualizerModelStorageKey) ?? "null");
    expect(written).toEqual({
      version: 0,
      state: { selectedModelId: "radial", presetSettings: { "spectrum-bars": { gap: 10, mirror: true } }, placementPresets: {}, playerBarSpectrum: true },
    });
  });

  it.each([
    ["text that is not JSON", "{not json"],
    ["a state that is not an object", JSON.stringify({ state: "on", version: 0 })],
    ["a state of null", JSON.stringify({ state: null, version: 0 })],
    ["another version", JSON.stringify({ state: { playerBarSpectrum: true }, version: 3 })],
  ])("starts from the defaults on %s", (_name, text) => {
    const { storage } = memoryStorage({ [visualizerModelStorageKey]: text });
    const store = createVisualizerModelStore(storage);
    expect(store.getState()).toMatchObject(defaultVisualizerModel);
    store.getState().setModel("radial");
    expect(store.getState().selectedModelId).toBe("radial");
  });

  it("changes placements, settings and the spectrum switch as the actions say", () => {
    const { storage } = memoryStorage({ [visualizerModelStorageKey]: JSON.stringify({ state: { placementPresets: 5, presetSettings: "x" }, version: 0 }) });
    const store = createVisualizerModelStore(storage);
    const actions = store.getState();
    actions.setPlacementPreset("info", "radial");
    actions.setPlacementPreset("full", "waveform");
    actions.setPlacementPreset("nowhere" as never, "radial");
    actions.setPlacementPreset("full", null);
    expect(store.getState().placementPresets).toEqual({ info: "radial" });

    actions.setPresetSetting("radial", "bars", 32);
    actions.setPresetSetting("spectrum-bars", "gap", 5);
    actions.resetPresetSettings("radial");
    expect(store.getState().presetSettings).toEqual({ "spectrum-bars": { gap: 5 } });

    actions.setPlayerBarSpectrum(true);
    actions.setPlayerBarSpectrum("yes" as never);
    expect(store.getState().playerBarSpectrum).toBe(false);
  });
});
