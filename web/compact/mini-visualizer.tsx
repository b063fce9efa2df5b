// The visualizer player: the visualizer fills the free space (whatever `compactShowVisualizer`
// says), over a row with the title and the transport and the position slider; the window buttons
// sit in the top right corner, shown on hover or focus.
import { cn } from "../ui/cn";
import { LaterPlacedVisualizer } from "../visualizer/later-visualizer";
import { MiniControls } from "./mini-controls";
import { MiniPlayerFrame } from "./mini-player-frame";
import { MiniProgress } from "./mini-progress";
import { MiniTrackInfo } from "./mini-track-info";
import { MiniWindowButtons } from "./mini-window-buttons";
import { revealOnHoverOrFocus } from "./reveal";
import { useCompactPlayerData } from "./use-compact-player-data";

export function MiniVisualizer() {
  const { track, showLyric } = useCompactPlayerData();
  return (
    <MiniPlayerFrame layout="miniVisualizer" className="flex flex-col rounded-md">
      <div data-zuno="mini-visualizer-canvas" className="min-h-0 flex-1">
        <LaterPlacedVisualizer placement="full" className="size-full" />
      </div>
      <div className="flex flex-col gap-0.5 px-2 pb-1.5">
        <div className="flex min-w-0 items-center gap-2">
          <MiniTrackInfo title={track?.title} artist={track?.artist} showLyric={showLyric} className="flex-1" />
          <MiniControls />
        </div>
        <MiniProgress />
      </div>
      <MiniWindowButtons layout="miniVisualizer" className={cn("absolute top-1.5 right-1.5 rounded-md bg-background/60 backdrop-blur-sm", revealOnHoverOrFocus)} />
    </MiniPlayerFrame>
  );
}
