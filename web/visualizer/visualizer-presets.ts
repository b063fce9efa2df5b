// The styles in the order pickers list them, and the default one.
import type { VisualizerPreset } from "./preset-types";
import { mirrorBarsPreset } from "./styles/mirror-bars/mirror-bars-preset";
import { particlesPreset } from "./styles/particles/particles-preset";
import { radialPreset } from "./styles/radial/radial-preset";
import { spectrumBarsPreset } from "./styles/spectrum-bars/spectrum-bars-preset";
import { waveformPreset } from "./styles/waveform/waveform-preset";

export const defaultVisualizerPreset: VisualizerPreset = spectrumBarsPreset;

export const visualizerPresets: readonly VisualizerPreset[] = [spectrumBarsPreset, mirrorBarsPreset, radialPreset, waveformPreset, particlesPreset];

export function findVisualizerPreset(id: unknown, presets: readonly VisualizerPreset[] = visualizerPresets): VisualizerPreset | undefined {
  return typeof id === "string" ? presets.find((preset) => preset.id === id) : undefined;
}
