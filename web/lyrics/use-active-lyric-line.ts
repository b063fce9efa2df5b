// The active line of a lyrics view, found from the player's extrapolated position plus the
// effective offset. While playing and visible the lookup runs on animation frames: every frame
// for a view with a per-frame painter; without one only a new line changes what is drawn, so
// between lines the loop sleeps in a timer until a frame before the next line's time, as the
// player bar's position loop does. Otherwise it runs once per change of the player's status,
// position or update time, of the visibility, and after the active line itself has changed (so
// a per-frame painter sees the new line drawn), and once more a little later for rows drawn after
// the first lookup. Only a changed index renders; the per-frame callback gets every lookup.
import { useEffect, useRef, useState } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { extrapolatedPosition } from "../ipc/playback-position";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { usePageVisible } from "../shortcuts/page-hooks";
import { activeLineIndex, untilNextLineMs } from "./lyric-times";
import { wordLookupGapMs } from "./word-lookup";

/**
 * Called on every lookup with the lookup position (player position plus offset), the index, and
 * whether the position is moving on its own (playing and visible, looked up every frame).
 */
export type LyricsFrameCallback = (positionMs: number, index: number, running: boolean) => void;

/** A wait this short goes on frame by frame; a longer one sleeps until a frame before its end. */
const frameWaitMs = 16;

export function useActiveLyricLine(times: readonly number[], offsetMs: number, onFrame?: LyricsFrameCallback, store: PlayerStore = playerStore): number {
  const sample = useStore(
    store,
    useShallow((s) => ({ status: s.status, positionMs: s.positionMs, durationMs: s.durationMs, lastUpdatedTime: s.lastUpdatedTime })),
  );
  const visible = usePageVisible();
  const [index, setIndex] = useState(() => activeLineIndex(times, extrapolatedPosition(sample, performance.now()) + offsetMs));
  const callback = useRef(onFrame);
  useEffect(() => {
    callback.current = onFrame;
  });
  const { status, positionMs, durationMs, lastUpdatedTime } = sample;
  const frameByFrame = onFrame !== undefined;

  useEffect(() => {
    const current = { status, positionMs, durationMs, lastUpdatedTime };
    const running = status === "playing" && visible;
    /** Looks the line up and answers the lookup position. */
    const lookup = () => {
      const position = extrapolatedPosition(current, performance.now()) + offsetMs;
      const found = activeLineIndex(times, position);
      // Only a new line is handed to React: the same one needs no update queued every frame.
      if (found !== index) setIndex(found);
      callback.current?.(position, found, running);
      return position;
    };
    const position = lookup();
    if (!running) {
      // Once more when the rows drawn meanwhile can be found: the word painter looks for missing
      // words at most every 250 ms.
      const again = setTimeout(lookup, wordLookupGapMs + 10);
      return () => clearTimeout(again);
    }
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const tick = () => next(lookup());
    /** Asks for the next lookup: the next frame, or the first frame from the next line's time. */
    const next = (at: number) => {
      if (frameByFrame) {
        frame = requestAnimationFrame(tick);
        return;
      }
      const wait = untilNextLineMs(times, at, durationMs, offsetMs);
      if (wait === undefined) return;
      if (wait <= frameWaitMs) frame = requestAnimationFrame(tick);
      else timer = setTimeout(() => (frame = requestAnimationFrame(tick)), wait - frameWaitMs);
    };
    next(position);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [status, positionMs, durationMs, lastUpdatedTime, visible, times, offsetMs, index, frameByFrame]);

  return index;
}
