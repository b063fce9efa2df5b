// A visualizer: a box holding one canvas that a driver draws the given style on, its viewer
// visible to the analysis hub only while something plays.
import { useCallback, useEffect, useRef } from "react";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { useSettingsGroupValue } from "../ipc/settings-query";
import { cn } from "../ui/cn";
import { useVisualizerFrames } from "./use-visualizer-frames";
import { VisualizerDriver, type DriverInputs } from "./visualizer-driver";
import { visualizerRateSettings } from "./visualizer-rate-settings";
import type { ResolvedPresetSettings, VisualizerPreset } from "./preset-types";

export interface VisualizerProps {
  preset: VisualizerPreset;
  settings: ResolvedPresetSettings;
  className?: string;
}

export function Visualizer({ preset, settings, className }: VisualizerProps) {
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const driver = useRef<VisualizerDriver | null>(null);
  const onScreen = useRef(false);
  const active = useStore(playerStore, (state) => state.status === "playing");
  const appearance = useSettingsGroupValue("appearance");
  const { drawCap, streamFps } = visualizerRateSettings(appearance);
  const powerSaver = appearance?.visualizerPowerSaver === true;

  const onScreenChange = useCallback((now: boolean) => {
    onScreen.current = now;
    driver.current?.setOnScreen(now);
  }, []);
  const getFrame = useVisualizerFrames(box, { enabled: active, fps: streamFps, waveform: preset.waveform ?? false, onScreenChange });

  const inputs = useRef<DriverInputs>({ settings, active, powerSaver, drawCap });
  useEffect(() => {
    inputs.current = { settings, active, powerSaver, drawCap };
    driver.current?.update(inputs.current);
  }, [settings, active, powerSaver, drawCap]);

  useEffect(() => {
    if (canvas.current === null) return;
    const made = new VisualizerDriver(canvas.current, preset, inputs.current, getFrame);
    driver.current = made;
    made.setOnScreen(onScreen.current);
    return () => {
      made.dispose();
      driver.current = null;
    };
  }, [preset, getFrame]);

  return (
    <div ref={box} data-zuno="visualizer" data-zuno-preset={preset.id} aria-hidden className={cn("pointer-events-none relative overflow-hidden", className)}>
      <canvas key={preset.id} ref={canvas} className="absolute inset-0 block size-full" />
    </div>
  );
}
