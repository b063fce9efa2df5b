// The small spectrum of the player bar: shown when the visualizer model store has it on and the
// window is at least 64rem wide, drawing the `player-bar` placement in a 2rem x 6rem box.
import { useStore } from "zustand";

import { useMediaQuery } from "../shortcuts/page-hooks";
import { PlacedVisualizer } from "../visualizer/placed-visualizer";
import { visualizerModelStore } from "../visualizer/visualizer-model-store";

export function PlayerBarSpectrum() {
  const on = useStore(visualizerModelStore, (state) => state.playerBarSpectrum === true);
  const wide = useMediaQuery("(min-width: 64rem)", true);
  if (!on || !wide) return null;
  return (
    <div data-zuno="player-bar-spectrum" className="h-8 w-24 shrink-0">
      <PlacedVisualizer placement="player-bar" className="size-full" />
    </div>
  );
}
