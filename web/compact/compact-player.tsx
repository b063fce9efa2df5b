// The compact player of a layout, its module loaded the first time that layout is shown (a plain
// background while it loads) or ahead, at the shell's first idle moment.
import { lazy, Suspense, type ComponentType } from "react";

import type { LayoutMode } from "../ipc/generated/wire-types";

type CompactLayout = Exclude<LayoutMode, "full">;

const fetchPlayers = {
  miniBar: () => import("./mini-bar").then((module) => ({ default: module.MiniBar })),
  miniSquare: () => import("./mini-square").then((module) => ({ default: module.MiniSquare })),
  miniStrip: () => import("./mini-strip").then((module) => ({ default: module.MiniStrip })),
  miniVisualizer: () => import("./mini-visualizer").then((module) => ({ default: module.MiniVisualizer })),
} satisfies Record<CompactLayout, () => Promise<{ default: ComponentType }>>;

const players: Record<CompactLayout, ComponentType> = {
  miniBar: lazy(fetchPlayers.miniBar),
  miniSquare: lazy(fetchPlayers.miniSquare),
  miniStrip: lazy(fetchPlayers.miniStrip),
  miniVisualizer: lazy(fetchPlayers.miniVisualizer),
};

/** Fetches every layout's module ahead (the shell does so at its first idle moment), so a first
 * switch to a compact player does not wait for one. */
export function fetchCompactPlayers(): Promise<unknown> {
  return Promise.all(Object.values(fetchPlayers).map((fetchPlayer) => fetchPlayer()));
}

export function CompactPlayer({ layout }: { layout: LayoutMode }) {
  if (layout === "full") return null;
  const Player = players[layout];
  return (
    <Suspense fallback={<div className="h-full bg-background" />}>
      <Player />
    </Suspense>
  );
}
