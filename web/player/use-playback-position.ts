// The position the page shows: run on from the last engine report every animation frame while
// playing and visible, corrected by a `get_audio_state` as it starts running, every 5 s, and once
// more just after a report that moved it or that waits for the output should be running (each
// answer also tells the player store how the core's clock maps onto the page's); while hidden it
// is taken once and corrected as soon as the page shows again; paused or stopped, no timer runs.
//
// Renders follow only the engine's own changes (play, pause, seek, a new track, a resync). The
// running position goes to the listeners of `live`, which write it into the DOM themselves and
// say from which position their drawing next changes; between those moments the loop asks for
// no frames at all (a time in whole seconds and a fill a pixel at a time change a few times a
// second, and every frame asked for costs the web view a full render pass).
import { useCallback, useEffect, useMemo, useRef } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { playerApi } from "../ipc/player-api";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { usePageVisible } from "../shortcuts/page-hooks";
import { positionAt, positionCheckDelay, positionResyncMs, progressPercent } from "./playback-position-rules";

/** The position as it runs on between renders. */
export interface LivePosition {
  /** The position at this moment. */
  read: () => number;
  /**
   * Called with the position on an animation frame while playing and visible. The listener
   * answers the position from which its drawing next changes, and is called again on the first
   * frame from there (or sooner, after a report from the engine); answering nothing asks for
   * the next frame.
   */
  onFrame: (listener: FrameListener) => () => void;
}

export type FrameListener = (positionMs: number) => number | void;

/**
 * A wait this short goes on frame by frame; a longer one sleeps in a timer and asks for the first
 * frame after it, which draws as soon as a frame-by-frame loop would have.
 */
const frameWaitMs = 16;

export interface PlaybackPosition {
  positionMs: number;
  durationMs: number;
  progressPercent: number;
  live: LivePosition;
}

export interface PlaybackPositionDeps {
  store?: PlayerStore;
  getAudioState?: typeof playerApi.getAudioState;
  now?: () => number;
}

const monotonicNow = () => performance.now();

export function usePlaybackPosition({ store = playerStore, getAudioState = playerApi.getAudioState, now = monotonicNow }: PlaybackPositionDeps = {}): PlaybackPosition {
  const sample = useStore(
    store,
    useShallow((s) => ({ status: s.status, positionMs: s.positionMs, durationMs: s.durationMs, lastUpdatedTime: s.lastUpdatedTime })),
  );
  const visible = usePageVisible();
  const playing = sample.status === "playing";
  const sampleRef = useRef(sample);
  const listeners = useRef(new Set<FrameListener>());
  // Set while the loop runs: draws on the next frame instead of waiting.
  const wake = useRef<(() => void) | null>(null);
  useEffect(() => {
    sampleRef.current = sample;
  });
  // A report from the engine (a seek, a resync, a new track) may move what is shown at once.
  useEffect(() => wake.current?.(), [sample]);

  const resync = useCallback(() => {
    const requestedAt = now();
    getAudioState().then(
      (reply) => store.getState().resyncPosition(reply, requestedAt),
      () => {},
    );
  }, [store, getAudioState, now]);

  // An engine report that moved the position or waits for the output is read again once it
  // should run (once: a resync's own answer is no report).
  useEffect(() => {
    if (!playing || !visible) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = store.subscribe((state, before) => {
      if (state.engineReports === before.engineReports) return;
      const delay = positionCheckDelay(before, state, now());
      if (delay === null) return;
      clearTimeout(timer);
      timer = setTimeout(resync, delay);
    });
    return () => {
      unsubscribe();
      clearTimeout(timer);
    };
  }, [playing, visible, store, resync, now]);

  const live = useMemo<LivePosition>(
    () => ({
      read: () => positionAt(sampleRef.current, now()),
      onFrame: (listener) => {
        listeners.current.add(listener);
        wake.current?.();
        return () => listeners.current.delete(listener);
      },
    }),
    [now],
  );

  useEffect(() => {
    if (!playing || !visible) return;
    resync();
    const interval = setInterval(resync, positionResyncMs);
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const askFrame = () => {
      clearTimeout(timer);
      timer = undefined;
      if (frame === 0) frame = requestAnimationFrame(tick);
    };
    function tick() {
      frame = 0;
      const positionMs = positionAt(sampleRef.current, now());
      let due = Number.POSITIVE_INFINITY;
      for (const listener of listeners.current) due = Math.min(due, listener(positionMs) ?? positionMs);
      const waitMs = due - positionMs;
      if (waitMs <= frameWaitMs) askFrame();
      else if (Number.isFinite(waitMs)) timer = setTimeout(askFrame, waitMs);
    }
    wake.current = askFrame;
    askFrame();
    return () => {
      wake.current = null;
      clearInterval(interval);
      clearTimeout(timer);
      cancelAnimationFrame(frame);
    };
  }, [playing, visible, resync, now]);

  // At render: hidden, the position is taken once; visible, it is where the run-on has got to.
  const positionMs = positionAt(sample, now());
  return { positionMs, durationMs: sample.durationMs, progressPercent: progressPercent(positionMs, sample.durationMs), live };
}
