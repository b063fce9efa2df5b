// The waveform style: its settings, its wish for waveform samples and its wavy-line thumbnail.
import type { VisualizerPreset } from "../../preset-types";
import { createWaveformDrawer } from "./waveform-drawer";

function WaveformThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" fill="none" stroke="currentColor" aria-hidden className={className}>
      <path d="M1 9 C3 9 3 3 5 3 S7 15 9 15 S11 5 13 5 S15 12 17 12 S19 7 21 7 S23 10 24 9 L27 9" strokeWidth={1.6} strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

export const waveformPreset: VisualizerPreset = {
  id: "waveform",
  nameKey: "components.visualizer_presets.waveform_name",
  kind: "canvas2d",
  waveform: true,
  schema: [
    { type: "range", key: "width", labelKey: "components.visualizer_presets.waveform_width", min: 1, max: 6, step: 1, default: 2 },
    { type: "range", key: "amplitude", labelKey: "components.visualizer_presets.waveform_amplitude", min: 50, max: 200, step: 10, default: 100, unit: "%" },
    { type: "toggle", key: "glow", labelKey: "components.visualizer_presets.waveform_glow", default: true },
  ],
  Thumbnail: WaveformThumbnail,
  create: createWaveformDrawer,
};
