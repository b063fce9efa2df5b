// The styles in the order pickers list them, and the default one.
import type { VisualizerPreset } from "./preset-types";
import { spectrumBarsPreset } from "./styles/spectrum-bars/spectrum-bars-preset";

export const defaultVisualizerPreset: VisualizerPreset = spectrumBarsPreset;

export const visualizerPresets: readonly VisualizerPreset[] = [spectrumBarsPreset];

export function findVisualizerPreset(id: unknown, presets: readonly VisualizerPreset[] = visualizerPresets): VisualizerPreset | undefined {
  return typeof id === "string" ? presets.find((preset) => preset.id === id) : undefined;
}
