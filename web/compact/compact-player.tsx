// The compact player of a layout, its module loaded the first time that layout is shown (a plain
// background while it loads).
import { lazy, Suspense, type ComponentType } from "react";

import type { LayoutMode } from "../ipc/generated/wire-types";

type CompactLayout = Exclude<LayoutMode, "full">;

const players: Record<CompactLayout, ComponentType> = {
  miniBar: lazy(() => import("./mini-bar").then((module) => ({ default: module.MiniBar }))),
  miniSquare: lazy(() => import("./mini-square").then((module) => ({ default: module.MiniSquare }))),
  miniStrip: lazy(() => import("./mini-strip").then((module) => ({ default: module.MiniStrip }))),
  miniVisualizer: lazy(() => import("./mini-visualizer").then((module) => ({ default: module.MiniVisualizer }))),
};

export function CompactPlayer({ layout }: { layout: LayoutMode }) {
  if (layout === "full") return null;
  const Player = players[layout];
  return (
    <Suspense fallback={<div className="h-full bg-background" />}>
      <Player />
    </Suspense>
  );
}
