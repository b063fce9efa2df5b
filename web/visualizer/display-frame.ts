// The picture's input, one shared object updated in place by the analysis hub and handed to
// every drawer of the same animation frame.
import { analysisBandCount, analysisWaveformLength } from "./analysis-frame";

export interface DisplayFrame {
  /** Smoothed band levels, 0..1, lowest band first. */
  bands: Float32Array;
  /** The latest waveform samples, -1..1. */
  waveform: Float32Array;
  /** The stream is live, a waveform came since it opened, and a visible viewer wants one. */
  hasWaveform: boolean;
  rms: number;
  peak: number;
  /** 1 on a beat, decaying. */
  beat: number;
  /** Beats seen, wrapping at 2^32. */
  beatCount: number;
  /** A frame arrived within the last 300 ms. */
  live: boolean;
}

export function createDisplayFrame(): DisplayFrame {
  return {
    bands: new Float32Array(analysisBandCount),
    waveform: new Float32Array(analysisWaveformLength),
    hasWaveform: false,
    rms: 0,
    peak: 0,
    beat: 0,
    beatCount: 0,
    live: false,
  };
}
