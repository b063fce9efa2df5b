// The position the page shows: run on from the last engine report every animation frame while
// playing and visible, corrected by a `get_audio_state` every 5 s; while hidden it is taken once
// and corrected as soon as the page shows again; paused or stopped, no timer runs.
import { useEffect, useRef, useState } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { extrapolatedPosition } from "../ipc/playback-position";
import { playerApi } from "../ipc/player-api";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { usePageVisible } from "../shortcuts/page-hooks";
import { positionResyncMs, progressPercent, stillPosition } from "./playback-position-rules";

export interface PlaybackPosition {
  positionMs: number;
  durationMs: number;
  progressPercent: number;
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
  const [frameTime, setFrameTime] = useState<number | null>(null);
  const resyncNeeded = useRef(false);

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
      setFrameTime(now());
      frame = requestAnimationFrame(tick);
    });
    return () => {
      clearInterval(interval);
      cancelAnimationFrame(frame);
    };
  }, [playing, visible, store, getAudioState, now]);

  let positionMs: number;
  if (!playing) positionMs = stillPosition(sample.status, sample.positionMs, sample.durationMs);
  // Hidden: taken once, when the page renders for the change; visible: the last frame's time.
  else positionMs = extrapolatedPosition(sample, visible && frameTime !== null ? frameTime : now());
  return { positionMs, durationMs: sample.durationMs, progressPercent: progressPercent(positionMs, sample.durationMs) };
}
