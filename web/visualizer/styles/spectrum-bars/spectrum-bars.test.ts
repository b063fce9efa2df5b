import { describe, expect, it } from "vitest";

import { createDisplayFrame, type DisplayFrame } from "../../display-frame";
import type { DrawState } from "../../preset-types";
import { fallbackVisualizerColors } from "../../visualizer-colors";
import { createSpectrumBarsDrawer } from "./spectrum-bars-drawer";
import { spectrumBarCount, spectrumBarGroup } from "./spectrum-bars-layout";

interface Call {
  op: string;
  args: number[];
  fillStyle: unknown;
}

/** A 2D context that records the paths it is asked to fill. */
function recordingContext() {
  const calls: Call[] = [];
  const context: Record<string, unknown> = { fillStyle: "", globalAlpha: 1, globalCompositeOperation: "source-over" };
  for (const op of ["beginPath", "rect", "roundRect", "fill", "fillRect", "clearRect", "save", "restore", "setTransform", "drawImage", "getImageData"]) {
    context[op] = (...args: number[]) => calls.push({ op, args, fillStyle: context.fillStyle });
  }
  context.createLinearGradient = () => ({ addColorStop: () => {} });
  /** The rectangles of each filled path, with the colour it was filled in. */
  const paths = () => {
    const found: { fillStyle: unknown; rects: number[][] }[] = [];
    let current: number[][] = [];
    for (const call of calls) {
      if (call.op === "beginPath") current = [];
      else if (call.op === "rect" || call.op === "roundRect") current.push(call.args.slice(0, 4));
      else if (call.op === "fill") found.push({ fillStyle: call.fillStyle, rects: current });
    }
    return found;
  };
  return { context: context as unknown as CanvasRenderingContext2D, calls, paths };
}

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F" };
const state = (over: Partial<DrawState> = {}): DrawState => ({
  colors,
  settings: { gap: 30, rounded: false, mirror: false, caps: true, glow: false },
  time: 0,
  active: true,
  reducedMotion: false,
  lite: false,
  ...over,
});

function drawn(width: number, height: number, frame: DisplayFrame, drawState: DrawState) {
  const drawer = createSpectrumBarsDrawer();
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(width, height, 1);
  drawer.render(frame, 0.016, drawState);
  return { drawer, recorder };
}

describe("the spectrum bars' layout", () => {
  it.each<[number, number]>([
    [96, 16],
    [400, 48],
    [20, 8],
    [2000, 48],
  ])("a %s px wide canvas draws %s bars", (width, bars) => {
    expect(spectrumBarCount(width, 48)).toBe(bars);
    const { recorder } = drawn(width, 32, createDisplayFrame(), state({ active: false }));
    const solid = recorder.paths().find((path) => path.fillStyle === "P");
    expect(solid?.rects).toHaveLength(bars);
  });

  it("with mirror and 16 bars shows group 0 in the middle and group 7 at the edges", () => {
    expect([0, 7, 8, 15].map((i) => spectrumBarGroup(i, 16, true))).toEqual([7, 0, 0, 7]);
    // Bands rising with their index: the middle bars are the lowest, the outer ones the highest.
    const frame = createDisplayFrame();
    frame.bands.forEach((_, i) => (frame.bands[i] = 0.2 + (0.6 * i) / 47));
    const { recorder } = drawn(96, 32, frame, state({ settings: { gap: 30, mirror: true, caps: false, glow: false } }));
    const tops = Array.from({ length: 16 }, () => 32);
    for (const path of recorder.paths()) {
      path.rects.forEach((rect) => {
        const index = Math.round((rect[0] as number) / 6);
        tops[index] = Math.min(tops[index] as number, rect[1] as number);
      });
    }
    expect(tops[7]).toBe(tops[8]);
    expect(tops[0]).toBe(tops[15]);
    expect(tops[0]).toBeLessThan(tops[4] as number);
    expect(tops[4]).toBeLessThan(tops[7] as number);
  });

  it("rests at 2 px before any music and is settled", () => {
    const { drawer, recorder } = drawn(96, 32, createDisplayFrame(), state({ active: false }));
    const solid = recorder.paths().find((path) => path.fillStyle === "P");
    expect(new Set(solid?.rects.map((rect) => rect[3]))).toEqual(new Set([2]));
    expect(drawer.settled?.()).toBe(true);
  });
});

describe("the spectrum bars after a pause", () => {
  it("sink to 0.03 of the height, the caps land, and the drawer settles", () => {
    const drawer = createSpectrumBarsDrawer();
    const recorder = recordingContext();
    drawer.init?.(recorder.context);
    drawer.resize(400, 100, 1);
    const frame = createDisplayFrame();
    frame.bands.fill(0.8);
    for (let i = 0; i < 20; i++) drawer.render(frame, 0.016, state({ active: true }));
    expect(drawer.settled?.()).toBe(true);

    frame.bands.fill(0);
    let frames = 0;
    do {
      recorder.calls.length = 0;
      drawer.render(frame, 0.016, state({ active: false }));
      frames += 1;
    } while (!drawer.settled?.() && frames < 1000);
    expect(drawer.settled?.()).toBe(true);
    expect(frames).toBeGreaterThan(10);
    // At rest: 0.03 of 100 px is 3 px, and no caps are drawn.
    const filled = recorder.paths();
    expect(new Set(filled.find((path) => path.fillStyle === "P")?.rects.map((rect) => rect[3]))).toEqual(new Set([3]));
    expect(filled.filter((path) => path.fillStyle === "F").every((path) => path.rects.length === 0)).toBe(true);
  });

  it("drops to rest at once under reduced motion", () => {
    const drawer = createSpectrumBarsDrawer();
    drawer.init?.(recordingContext().context);
    drawer.resize(96, 32, 1);
    const frame = createDisplayFrame();
    frame.bands.fill(0.8);
    for (let i = 0; i < 5; i++) drawer.render(frame, 0.016, state({ reducedMotion: true }));
    drawer.render(frame, 0.016, state({ active: false, reducedMotion: true }));
    expect(drawer.settled?.()).toBe(true);
  });
});
