// The square player: the cover fills the window; on hover or focus a panel fading up from the
// background over its lower part holds the spectrum, the title with the transport and the
// position slider, and the window buttons sit on a plate in the top right corner.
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

export function MiniSquare() {
  const { track, showLyric, showVisualizer } = useCompactPlayerData();
  return (
    <MiniPlayerFrame layout="miniSquare" className="rounded-none border-0">
      <MiniCover hash={track?.coverHash} className="absolute inset-0 size-full" />
      <div
       
        className={cn("absolute inset-x-0 bottom-0 flex flex-col gap-1 bg-gradient-to-t from-background via-background/85 to-transparent px-3 pt-8 pb-2", revealOnHoverOrFocus)}
      >
        {showVisualizer && <MiniSpectrum className="h-8 w-full" />}
        <div className="flex min-w-0 items-center gap-2">
          <MiniTrackInfo title={track?.title} artist={track?.artist} showLyric={showLyric} className="flex-1" />
          <MiniControls />
        </div>
        <MiniProgress />
      </div>
      <MiniWindowButtons layout="miniSquare" className={cn("absolute top-1.5 right-1.5 rounded-md bg-background/60 backdrop-blur-sm", revealOnHoverOrFocus)} />
    </MiniPlayerFrame>
  );
}
