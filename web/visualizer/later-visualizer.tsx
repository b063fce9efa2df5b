// The placed visualizer, its styles and their drawers kept out of the page's first script: fetched
// at the first idle moment after a placement mounts (the shell preloads it then too, so a compact
// player or the now-playing view opened later draws it at once), or at once while a track plays.
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { idlePart } from "../ui/idle-part";

export const LaterPlacedVisualizer = idlePart(
  () => import("./placed-visualizer").then((module) => module.PlacedVisualizer),
  () => useStore(playerStore, (state) => state.status === "playing"),
);
