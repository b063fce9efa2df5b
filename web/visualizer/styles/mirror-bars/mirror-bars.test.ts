import { describe, expect, it } from "vitest";

import { recordingContext } from "../../../test/recording-context";
import { createDisplayFrame } from "../../display-frame";
import type { DrawState } from "../../preset-types";
import { fallbackVisualizerColors } from "../../visualizer-colors";
import { createMirrorBarsDrawer } from "./mirror-bars-drawer";

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F" };
const state = (over: Partial<DrawState> = {}): DrawState => ({
  colors,
  settings: { gap: 30, line: false, glow: false },
  time: 0,
  active: true,
  reducedMotion: false,
  lite: false,
  ...over,
});

function setup(width: number, height: number, scale = 1) {
  const drawer = createMirrorBarsDrawer();
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(width, height, scale);
  return { drawer, recorder };
}

/** Each bar's extent (top, bottom) from every rectangle drawn in the bars' fills. */
function barExtents(recorder: ReturnType<typeof recordingContext>, slot: number): Map<number, [number, number]> {
  const extents = new Map<number, [number, number]>();
  for (const path of recorder.paths().filter((p) => p.op === "fill" && p.style !== "F")) {
    for (const [x, y, , h] of path.rects as [number, number, number, number][]) {
      const index = Math.round(x / slot);
      const [top, bottom] = extents.get(index) ?? [Infinity, -Infinity];
      extents.set(index, [Math.min(top, y), Math.max(bottom, y + h)]);
    }
  }
  return extents;
}

describe("the mirror bars", () => {
  it("draw 16 bars at 96 px, growing both ways from the middle", () => {
    const { drawer, recorder } = setup(96, 64);
    const frame = createDisplayFrame();
    frame.bands.forEach((_, i) => (frame.bands[i] = 0.3 + (0.6 * i) / 47));
    for (let i = 0; i < 3; i++) drawer.render(frame, 0.016, state());
    recorder.clear();
    drawer.render(frame, 0.016, state());
    const extents = barExtents(recorder, 6);
    expect(extents.size).toBe(16);
    for (const [top, bottom] of extents.values()) {
      expect(top + bottom).toBeCloseTo(64, 6);
      expect(bottom - top).toBeGreaterThanOrEqual(2);
    }
    // Some bars reach past the solid middle half into the gradient beyond it.
    expect(Math.min(...[...extents.values()].map(([top]) => top))).toBeLessThan(16);
  });

  it("rest at 0.03 of the height, at least 2 px, around the middle", () => {
    const tall = setup(96, 200);
    tall.drawer.render(createDisplayFrame(), 0.016, state({ active: false }));
    expect(new Set([...barExtents(tall.recorder, 6).values()].map(([top, bottom]) => `${top}-${bottom}`))).toEqual(new Set(["97-103"]));
    const short = setup(96, 20);
    short.drawer.render(createDisplayFrame(), 0.016, state({ active: false }));
    expect(new Set([...barExtents(short.recorder, 6).values()].map(([top, bottom]) => `${top}-${bottom}`))).toEqual(new Set(["9-11"]));
  });

  it("draw a cap pair only 3 px or more beyond the bar, above and below", () => {
    const { drawer, recorder } = setup(96, 100);
    const frame = createDisplayFrame();
    frame.bands.fill(0.9);
    drawer.render(frame, 0.016, state());
    const caps = () => recorder.paths().filter((p) => p.op === "fill" && p.style === "F");
    // The caps sit on their bars: none is drawn.
    expect(caps().flatMap((p) => p.rects)).toEqual([]);
    // The music drops: the bars fall at once, the caps hold above and below them.
    frame.bands.fill(0);
    recorder.clear();
    drawer.render(frame, 0.016, state());
    const rects = caps().flatMap((p) => p.rects);
    expect(rects.length).toBeGreaterThan(0);
    expect(rects.length % 2).toBe(0);
    for (let i = 0; i < rects.length; i += 2) {
      const [x, upper, , h] = rects[i] as number[];
      const [x2, lower] = rects[i + 1] as number[];
      expect(x2).toBe(x);
      expect(h).toBe(3);
      // Top at H/2 - c - 1 and H/2 + c - 2: symmetric around the middle line.
      expect((upper as number) + (lower as number)).toBeCloseTo(100 - 3, 6);
      expect(50 - (upper as number) - 1).toBeGreaterThanOrEqual(1 + 3);
    }
  });

  // max(1, 1 / scale) CSS pixels thick, its top snapped at H/2 - 0.5.
  it.each<[number, number, number]>([
    [1, 1, 32],
    [2, 1, 31.5],
    [0.5, 2, 32],
  ])("draw the centre line at scale %s %s px thick", (scale, thickness, top) => {
    const { drawer, recorder } = setup(96, 64, scale);
    drawer.render(createDisplayFrame(), 0.016, state({ active: false, settings: { line: true } }));
    const line = recorder.calls.filter((call) => call.op === "fillRect" && call.fillStyle === "F");
    expect(line).toHaveLength(1);
    const [x, y, w, h] = line[0]?.args as number[];
    expect([x, w]).toEqual([0, 96]);
    expect(y).toBeCloseTo(top, 6);
    expect(h).toBeCloseTo(thickness, 9);
  });
});
