// The small spectrum of the compact players: the visualizer at the player bar's placement, sized
// by the player that places it.
import { LaterPlacedVisualizer } from "../visualizer/later-visualizer";
import { cn } from "../ui/cn";

export function MiniSpectrum({ className }: { className?: string }) {
  return (
    <div data-zuno="mini-spectrum" className={cn("shrink-0", className)}>
      <LaterPlacedVisualizer placement="player-bar" className="size-full" />
    </div>
  );
}
