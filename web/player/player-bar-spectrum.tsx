// The small spectrum of the player bar: shown when the visualizer model store has it on and the
// window is at least 64rem wide, drawing the `player-bar` placement in a 2rem x 6rem box (its
// drawing fetched after the page's first frame).
import { useStore } from "zustand";

import { useMediaQuery } from "../shortcuts/page-hooks";
import { LaterPlacedVisualizer } from "../visualizer/later-visualizer";
import { visualizerModelStore } from "../visualizer/visualizer-model-store";

export function PlayerBarSpectrum() {
  const on = useStore(visualizerModelStore, (state) => state.playerBarSpectrum === true);
  const wide = useMediaQuery("(min-width: 64rem)", true);
  if (!on || !wide) return null;
  return (
    <div data-zuno="player-bar-spectrum" className="h-8 w-24 shrink-0">
      <LaterPlacedVisualizer placement="player-bar" className="size-full" />
    </div>
  );
}
