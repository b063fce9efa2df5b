// The bar player: the cover, then the title and artist with the small spectrum and the window
// buttons (shown on hover or focus) over the position slider and the transport. The transport
// comes first in the document so that Tab reaches it, then the slider, then the window buttons.
import { cn } from "../ui/cn";
import { MiniControls } from "./mini-controls";
import { MiniCover } from "./mini-cover";
import { MiniPlayerFrame } from "./mini-player-frame";
import { MiniProgress } from "./mini-progress";
import { MiniSpectrum } from "./mini-bars";
import { MiniTrackInfo } from "./mini-track-info";
import { MiniWindowButtons } from "./mini-window-buttons";
import { revealOnHoverOrFocus } from "./reveal";
import { useCompactPlayerData } from "./use-compact-player-data";

export function MiniBar() {
  const { track, showVisualizer } = useCompactPlayerData();
  return (
    <MiniPlayerFrame layout="miniBar" className="flex items-center gap-2 rounded-md p-1.5">
      <MiniCover hash={track?.coverHash} className="size-[4.25rem] rounded-sm" />
      <div className="grid min-w-0 flex-1 grid-cols-[minmax(0,1fr)_auto] grid-rows-[auto_auto] items-center gap-x-2">
        <div className="col-start-2 row-start-2">
          <MiniControls />
        </div>
        <MiniProgress className="col-start-1 row-start-2" />
        <div className="col-span-2 col-start-1 row-start-1 flex min-w-0 items-center gap-2">
          <MiniTrackInfo title={track?.title} artist={track?.artist} className="flex-1" />
          {showVisualizer && <MiniSpectrum className="h-6 w-10" />}
          <MiniWindowButtons layout="miniBar" className={cn(revealOnHoverOrFocus)} />
        </div>
      </div>
    </MiniPlayerFrame>
  );
}
