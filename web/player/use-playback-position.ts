// The position the page shows: run on from the last engine report every animation frame while
// playing and visible, corrected by a `get_audio_state` every 5 s; while hidden it is taken once
// and corrected as soon as the page shows again; paused or stopped, no timer runs.
//
// Renders follow only the engine's own changes (play, pause, seek, a new track, a resync). The
// per-frame position goes to the listeners of `live`, which write it into the DOM themselves,
// so a playing track costs one small DOM write per frame and no React render.
import { useEffect, useMemo, useRef } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { extrapolatedPosition, type PositionSample } from "../ipc/playback-position";
import { playerApi } from "../ipc/player-api";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { usePageVisible } from "../shortcuts/page-hooks";
import { positionResyncMs, progressPercent, stillPosition } from "./playback-position-rules";

/** The position as it runs on between renders. */
export interface LivePosition {
  /** The position at this moment. */
  read: () => number;
  /** Called with the position on every animation frame while playing and visible. */
  onFrame: (listener: (positionMs: number) => void) => () => void;
}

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

/** The position of a sample at `now`: run on while playing, held otherwise. */
function positionAt(sample: PositionSample, now: number): number {
  return sample.status === "playing" ? extrapolatedPosition(sample, now) : stillPosition(sample.status, sample.positionMs, sample.durationMs);
}

export function usePlaybackPosition({ store = playerStore, getAudioState = playerApi.getAudioState, now = monotonicNow }: PlaybackPositionDeps = {}): PlaybackPosition {
  const sample = useStore(
    store,
    useShallow((s) => ({ status: s.status, positionMs: s.positionMs, durationMs: s.durationMs, lastUpdatedTime: s.lastUpdatedTime })),
  );
  const visible = usePageVisible();
  const playing = sample.status === "playing";
  const resyncNeeded = useRef(false);
  const sampleRef = useRef(sample);
  const listeners = useRef(new Set<(positionMs: number) => void>());
  useEffect(() => {
    sampleRef.current = sample;
  });

  const live = useMemo<LivePosition>(
    () => ({
      read: () => positionAt(sampleRef.current, now()),
      onFrame: (listener) => {
        listeners.current.add(listener);
        return () => listeners.current.delete(listener);
      },
    }),
    [now],
  );

  useEffect(() => {
    if (!playing) return;
    if (!visible) {
      resyncNeeded.current = true;
      return;
    }
    const resync = () => {
      const requestedAt = now();
      getAudioState().then(
        (reply) => store.getState().resyncPosition(reply, requestedAt),
        () => {},
      );
    };
    if (resyncNeeded.current) {
      resyncNeeded.current = false;
      resync();
    }
    const interval = setInterval(resync, positionResyncMs);
    let frame = requestAnimationFrame(function tick() {
      const positionMs = positionAt(sampleRef.current, now());
      for (const listener of listeners.current) listener(positionMs);
      frame = requestAnimationFrame(tick);
    });
    return () => {
      clearInterval(interval);
      cancelAnimationFrame(frame);
    };
  }, [playing, visible, store, getAudioState, now]);

  // At render: hidden, the position is taken once; visible, it is where the run-on has got to.
  const positionMs = positionAt(sample, now());
  return { positionMs, durationMs: sample.durationMs, progressPercent: progressPercent(positionMs, sample.durationMs), live };
}
