// The mirror bars as a style: its settings and the seven-bar thumbnail centred on the middle.
import type { VisualizerPreset } from "../../preset-types";
import { createMirrorBarsDrawer } from "./mirror-bars-drawer";

const thumbnailHalfHeights = [3, 5, 7, 4, 8, 5, 3];

function MirrorBarsThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" fill="currentColor" aria-hidden className={className}>
      {thumbnailHalfHeights.map((half, i) => (
        <rect key={i} x={i * 4} y={9 - half} width={3} height={2 * half} rx={0.5} />
      ))}
    </svg>
  );
}

export const mirrorBarsPreset: VisualizerPreset = {
  id: "mirror-bars",
  nameKey: "components.visualizer_presets.mirror_bars_name",
  kind: "canvas2d",
  schema: [
    { type: "range", key: "gap", labelKey: "components.visualizer_presets.mirror_bars_gap", min: 0, max: 60, step: 5, default: 30, unit: "%" },
    { type: "toggle", key: "line", labelKey: "components.visualizer_presets.mirror_bars_line", default: true },
    { type: "toggle", key: "glow", labelKey: "components.visualizer_presets.mirror_bars_glow", default: true },
  ],
  Thumbnail: MirrorBarsThumbnail,
  create: createMirrorBarsDrawer,
};
