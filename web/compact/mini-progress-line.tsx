// A 2 px line along the bottom edge, filled to the playing position; not interactive.
import { useEffect, useRef } from "react";

import { progressPercent } from "../player/playback-position-rules";
import { usePlaybackPosition } from "../player/use-playback-position";
import { linePercent } from "./progress-rules";

export function MiniProgressLine() {
  const { durationMs, progressPercent: percent, live } = usePlaybackPosition();
  const fill = useRef<HTMLDivElement>(null);
  useEffect(
    () =>
      live.onFrame((positionMs) => {
        if (fill.current) fill.current.style.transform = `scaleX(${linePercent(progressPercent(positionMs, durationMs)) / 100})`;
      }),
    [live, durationMs],
  );
  return (
    <div data-zuno="mini-progress-line" aria-hidden="true" className="pointer-events-none absolute inset-x-0 bottom-0 h-[2px] bg-muted">
      <div ref={fill} className="h-full origin-left bg-primary" style={{ transform: `scaleX(${linePercent(percent) / 100})` }} />
    </div>
  );
}
