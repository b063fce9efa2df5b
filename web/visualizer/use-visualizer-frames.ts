// A viewer of the analysis hub for an element's life: on screen as an intersection observer
// reports it, visible to the hub while on screen and enabled, with the rate and waveform asked
// for. Gives the hub's frame getter.
import { useCallback, useEffect, useRef, type RefObject } from "react";

import { analysisHub, type ViewerHandle } from "./analysis-hub";
import type { DisplayFrame } from "./display-frame";

export interface VisualizerFramesOptions {
  enabled?: boolean;
  fps?: number;
  waveform?: boolean;
  onScreenChange?: (onScreen: boolean) => void;
}

export function useVisualizerFrames(element: RefObject<Element | null>, { enabled = true, fps, waveform = false, onScreenChange }: VisualizerFramesOptions): (time: number) => DisplayFrame {
  const latest = useRef({ enabled, fps, waveform, onScreenChange });
  const handle = useRef<ViewerHandle | null>(null);
  const onScreen = useRef(false);

  useEffect(() => {
    latest.current = { enabled, fps, waveform, onScreenChange };
  });

  useEffect(() => {
    const options = latest.current;
    const viewer = analysisHub.register({ fps: options.fps, waveform: options.waveform });
    handle.current = viewer;
    onScreen.current = false;
    const report = (now: boolean) => {
      if (now === onScreen.current) return;
      onScreen.current = now;
      latest.current.onScreenChange?.(now);
      viewer.setVisible(now && latest.current.enabled);
    };
    const target = element.current;
    let observer: IntersectionObserver | null = null;
    if (typeof IntersectionObserver === "function" && target !== null) {
      observer = new IntersectionObserver((entries) => {
        const last = entries[entries.length - 1];
        if (last) report(last.isIntersecting);
      });
      observer.observe(target);
    } else {
      report(target !== null);
    }
    return () => {
      observer?.disconnect();
      viewer.release();
      handle.current = null;
    };
  }, [element]);

  useEffect(() => {
    handle.current?.setOptions({ fps, waveform });
  }, [fps, waveform]);

  useEffect(() => {
    handle.current?.setVisible(onScreen.current && enabled);
  }, [enabled]);

  return useCallback((time: number) => analysisHub.getFrame(time), []);
}
