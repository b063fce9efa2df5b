// How often visualizers draw and how many frames a second the stream is asked for, from the
// `appearance` settings. Any rate the page does not know counts as `display`.
import type { AppearanceSettings } from "../ipc/generated/wire-types";
import { defaultViewerFps } from "./analysis-hub";

export interface VisualizerRates {
  /** Frames a second the drawing is capped at; null draws at the display's rate. */
  drawCap: number | null;
  /** Frames a second the stream is asked for. */
  streamFps: number;
}

export function visualizerRateSettings(appearance: Pick<AppearanceSettings, "visualizerFps" | "visualizerPowerSaver"> | undefined): VisualizerRates {
  if (appearance?.visualizerPowerSaver === true || appearance?.visualizerFps === "thirty") return { drawCap: 30, streamFps: 30 };
  if (appearance?.visualizerFps === "sixty") return { drawCap: 60, streamFps: 60 };
  return { drawCap: null, streamFps: defaultViewerFps };
}
