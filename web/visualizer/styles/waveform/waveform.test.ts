import { describe, expect, it } from "vitest";

import { recordingContext } from "../../../test/recording-context";
import { createDisplayFrame, type DisplayFrame } from "../../display-frame";
import type { DrawState } from "../../preset-types";
import { fallbackVisualizerColors } from "../../visualizer-colors";
import { createWaveformDrawer } from "./waveform-drawer";
import { chooseWindowStart, windowLength } from "./waveform-trigger";

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F" };
const state = (over: Partial<DrawState> = {}): DrawState => ({
  colors,
  settings: { width: 2, amplitude: 100, glow: false },
  time: 0,
  active: true,
  reducedMotion: false,
  lite: true,
  ...over,
});

function waveFrame(sample: (i: number) => number): DisplayFrame {
  const frame = createDisplayFrame();
  frame.hasWaveform = true;
  frame.waveform.forEach((_, i) => (frame.waveform[i] = sample(i)));
  return frame;
}

function setup(width = 400, height = 100) {
  const drawer = createWaveformDrawer();
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(width, height, 1);
  return { drawer, recorder };
}

/** The main line: the stroke at the line's opacity in the primary colour. */
const mainLine = (recorder: ReturnType<typeof recordingContext>) => recorder.paths().filter((p) => p.op === "stroke" && p.style === "P").at(-1)?.points ?? [];

describe("the waveform's trigger", () => {
  it("keeps a sine's window on the same phase frame after frame, though each block starts elsewhere", () => {
    const period = 64;
    let previous: Float32Array | null = null;
    const phases = new Set<number>();
    for (let f = 0; f < 12; f++) {
      const samples = Float32Array.from({ length: 512 }, (_, i) => Math.sin((2 * Math.PI * (i + f * 37)) / period));
      const length = windowLength(samples.length);
      const start = chooseWindowStart(samples, length, previous);
      phases.add((start + f * 37) % period);
      previous = samples.slice(start, start + length);
    }
    expect(windowLength(512)).toBe(384);
    expect(phases.size).toBe(1);
  });

  it("without a rising crossing starts at 0 the first time, else at the even start most like the last window", () => {
    const ramp = Float32Array.from({ length: 512 }, (_, i) => 0.1 + (0.8 * i) / 511);
    expect(chooseWindowStart(ramp, 384, null)).toBe(0);
    expect(chooseWindowStart(ramp, 384, ramp.slice(40, 424))).toBe(40);
    expect(chooseWindowStart(ramp, 384, ramp.slice(128, 512))).toBe(128);
    const falling = Float32Array.from({ length: 512 }, (_, i) => Math.cos(i / 200));
    expect(chooseWindowStart(falling, 384, null)).toBe(0);
  });
});

describe("the waveform style", () => {
  it.each<[string, number, number]>([
    ["a quiet wave is raised by at most 3", 0.01, 0.01 * 45 * 3],
    ["a mid wave fills the height", 0.4, 45 * 0.4 * 2],
    ["a full wave is not lowered", 1, 45],
  ])("%s", (_name, peak, expectedOffset) => {
    const { drawer, recorder } = setup();
    const frame = waveFrame((i) => peak * Math.sin((2 * Math.PI * i) / 128));
    drawer.render(frame, 0.016, state());
    const offsets = mainLine(recorder).map(([, y]) => Math.abs((y as number) - 50));
    expect(Math.max(...offsets)).toBeCloseTo(expectedOffset, 0);
  });

  it("flattens to a two-point middle line when the waveform stops, then settles", () => {
    const { drawer, recorder } = setup();
    const frame = waveFrame((i) => 0.8 * Math.sin((2 * Math.PI * i) / 100));
    drawer.render(frame, 0.016, state());
    expect(mainLine(recorder).length).toBe(200);
    frame.hasWaveform = false;
    recorder.clear();
    drawer.render(frame, 0.016, state({ active: false }));
    expect(drawer.settled?.()).toBe(false);
    expect(mainLine(recorder).length).toBe(200);
    let frames = 1;
    while (!drawer.settled?.() && frames < 200) {
      recorder.clear();
      drawer.render(frame, 0.016, state({ active: false }));
      frames += 1;
    }
    expect(drawer.settled?.()).toBe(true);
    expect(frames).toBeGreaterThan(3);
    expect(mainLine(recorder)).toEqual([
      [0, 50],
      [400, 50],
    ]);
  });

  it("flattens at once under reduced motion, and a resize forgets the wave", () => {
    const { drawer, recorder } = setup();
    const frame = waveFrame((i) => 0.8 * Math.sin((2 * Math.PI * i) / 100));
    drawer.render(frame, 0.016, state({ reducedMotion: true }));
    frame.hasWaveform = false;
    recorder.clear();
    drawer.render(frame, 0.016, state({ active: false, reducedMotion: true }));
    expect(mainLine(recorder)).toHaveLength(2);
    frame.hasWaveform = true;
    drawer.render(frame, 0.016, state());
    drawer.resize(300, 60, 1);
    recorder.clear();
    drawer.render(frame, 0.016, state({ active: false }));
    expect(mainLine(recorder)).toEqual([
      [0, 30],
      [300, 30],
    ]);
  });

  it("draws no more than 1024 points, one per 2 px", () => {
    const wide = setup(4000, 100);
    wide.drawer.render(waveFrame((i) => Math.sin(i / 10)), 0.016, state());
    expect(mainLine(wide.recorder)).toHaveLength(384);
    const narrow = setup(96, 32);
    narrow.drawer.render(waveFrame((i) => Math.sin(i / 10)), 0.016, state());
    expect(mainLine(narrow.recorder)).toHaveLength(48);
  });
});
