// Which style a placement draws: the explicit id, else the placement's override, else the
// placement's own default, else the chosen style; an id that names no style gives the default
// style, and so does a heavy style under power saver.
import { isPlainObject, type VisualizerModelFields } from "./visualizer-model-store";
import { defaultVisualizerPreset, findVisualizerPreset, visualizerPresets } from "./visualizer-presets";
import type { VisualizerPlacement, VisualizerPreset } from "./preset-types";

const placementDefaults: Partial<Record<VisualizerPlacement, string>> = { "player-bar": "spectrum-bars" };

export interface ModelContext {
  model: Pick<VisualizerModelFields, "selectedModelId" | "placementPresets">;
  powerSaver: boolean;
  presets?: readonly VisualizerPreset[];
}

export function resolveVisualizerModel(placement: VisualizerPlacement, modelId: string | null | undefined, { model, powerSaver, presets = visualizerPresets }: ModelContext): VisualizerPreset {
  const overrides = isPlainObject(model.placementPresets) ? model.placementPresets : {};
  const override = Object.hasOwn(overrides, placement) ? overrides[placement] : undefined;
  const candidates = [modelId, override, placementDefaults[placement], model.selectedModelId];
  const id = candidates.find((candidate) => candidate !== undefined && candidate !== null);
  const preset = findVisualizerPreset(id, presets) ?? defaultVisualizerPreset;
  return powerSaver && preset.heavy ? defaultVisualizerPreset : preset;
}
