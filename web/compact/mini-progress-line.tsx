// A 2 px line along the bottom edge, filled to the playing position; not interactive. While
// playing, the fill is written only on the frames where it reaches another device pixel.
import { useEffect, useRef } from "react";

import { positionAtPercent, progressPercent } from "../player/playback-position-rules";
import { usePlaybackPosition } from "../player/use-playback-position";
import { nextPixelValue } from "../ui/slider-value";
import { linePercent } from "./progress-rules";

export function MiniProgressLine() {
  const { durationMs, progressPercent: percent, live } = usePlaybackPosition();
  const line = useRef<HTMLDivElement>(null);
  const fill = useRef<HTMLDivElement>(null);
  useEffect(() => {
    let drawnPixel: number | null = null;
    return live.onFrame((positionMs) => {
      const shown = linePercent(progressPercent(positionMs, durationMs));
      const pixels = (line.current?.clientWidth ?? 0) * (globalThis.devicePixelRatio || 1);
      const pixel = Math.round((shown / 100) * pixels);
      if (fill.current && (pixels === 0 || pixel !== drawnPixel)) {
        drawnPixel = pixel;
        fill.current.style.transform = `scaleX(${shown / 100})`;
      }
      return positionAtPercent(nextPixelValue(shown, 0, 100, pixels), durationMs);
    });
  }, [live, durationMs]);
  return (
    <div ref={line} data-zuno="mini-progress-line" aria-hidden="true" className="pointer-events-none absolute inset-x-0 bottom-0 h-[2px] bg-muted">
      <div ref={fill} className="h-full origin-left bg-primary" style={{ transform: `scaleX(${linePercent(percent) / 100})` }} />
    </div>
  );
}
