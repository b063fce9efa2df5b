// The particles style: its one setting and the thumbnail of nine dots. Heavy: power saver draws
// the default style instead.
import type { VisualizerPreset } from "../../preset-types";
import { createParticlesDrawer } from "./particles-drawer";

const thumbnailDots: readonly (readonly [number, number, number])[] = [
  [4, 14, 1.4],
  [8, 9, 1.8],
  [11, 14, 1.1],
  [14, 5, 2],
  [17, 11, 1.5],
  [20, 7, 1.2],
  [23, 13, 1.8],
  [25, 4, 1],
  [6, 4, 1],
];

function ParticlesThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" fill="currentColor" aria-hidden className={className}>
      {thumbnailDots.map(([cx, cy, r], i) => (
        <circle key={i} cx={cx} cy={cy} r={r} />
      ))}
    </svg>
  );
}

export const particlesPreset: VisualizerPreset = {
  id: "particles",
  nameKey: "components.visualizer_presets.particles_name",
  kind: "canvas2d",
  heavy: true,
  schema: [{ type: "range", key: "count", labelKey: "components.visualizer_presets.particles_count", min: 50, max: 400, step: 10, default: 150 }],
  Thumbnail: ParticlesThumbnail,
  create: () => createParticlesDrawer(),
};
