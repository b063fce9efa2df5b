// The radial style: its settings and the thumbnail of a small circle with twelve rays.
import type { VisualizerPreset } from "../../preset-types";
import { createRadialDrawer } from "./radial-drawer";

const round = (value: number) => Math.round(value * 1000) / 1000;

const thumbnailRays = Array.from({ length: 12 }, (_, i) => {
  const angle = (i / 12) * 2 * Math.PI;
  const outer = 6 + ((5 * i) % 4);
  return {
    x1: round(14 + Math.cos(angle) * 4.5),
    y1: round(9 + Math.sin(angle) * 4.5 * 0.9),
    x2: round(14 + Math.cos(angle) * outer),
    y2: round(9 + Math.sin(angle) * outer * 0.9),
  };
});

function RadialThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" fill="none" stroke="currentColor" aria-hidden className={className}>
      <circle cx={14} cy={9} r={3} strokeWidth={0.8} />
      {thumbnailRays.map((ray, i) => (
        <line key={i} {...ray} strokeWidth={1.4} />
      ))}
    </svg>
  );
}

export const radialPreset: VisualizerPreset = {
  id: "radial",
  nameKey: "components.visualizer_presets.radial_name",
  kind: "canvas2d",
  schema: [
    { type: "range", key: "bars", labelKey: "components.visualizer_presets.radial_bars", min: 24, max: 128, step: 8, default: 64 },
    { type: "range", key: "inner", labelKey: "components.visualizer_presets.radial_inner", min: 20, max: 60, step: 5, default: 35, unit: "%" },
    { type: "toggle", key: "rotate", labelKey: "components.visualizer_presets.radial_rotate", default: true },
    { type: "toggle", key: "glow", labelKey: "components.visualizer_presets.radial_glow", default: true },
  ],
  Thumbnail: RadialThumbnail,
  create: createRadialDrawer,
};
