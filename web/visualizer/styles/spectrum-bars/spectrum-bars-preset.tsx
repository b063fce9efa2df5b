// The spectrum bars as a style: its settings and the seven-bar thumbnail of the pickers.
import type { VisualizerPreset } from "../../preset-types";
import { createSpectrumBarsDrawer } from "./spectrum-bars-drawer";

const thumbnailHeights = [6, 10, 14, 9, 16, 11, 7];

function SpectrumBarsThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" fill="currentColor" aria-hidden className={className}>
      {thumbnailHeights.map((barHeight, i) => (
        <rect key={i} x={i * 4} y={17 - barHeight} width={3} height={barHeight} rx={0.5} />
      ))}
    </svg>
  );
}

export const spectrumBarsPreset: VisualizerPreset = {
  id: "spectrum-bars",
  nameKey: "components.visualizer_presets.bars_name",
  kind: "canvas2d",
  schema: [
    { type: "range", key: "gap", labelKey: "components.visualizer_presets.bars_gap", min: 0, max: 60, step: 5, default: 30, unit: "%" },
    { type: "toggle", key: "rounded", labelKey: "components.visualizer_presets.bars_rounded", default: false },
    { type: "toggle", key: "mirror", labelKey: "components.visualizer_presets.bars_mirror", default: false },
    { type: "toggle", key: "caps", labelKey: "components.visualizer_presets.bars_caps", default: true },
    { type: "toggle", key: "glow", labelKey: "components.visualizer_presets.bars_glow", default: true },
  ],
  Thumbnail: SpectrumBarsThumbnail,
  create: createSpectrumBarsDrawer,
};
