import { describe, expect, it } from "vitest";

import { recordingContext } from "../../../test/recording-context";
import { createDisplayFrame } from "../../display-frame";
import type { DrawState } from "../../preset-types";
import { fallbackVisualizerColors } from "../../visualizer-colors";
import { createRadialDrawer } from "./radial-drawer";
import { radialBarCount, radialBarGroup } from "./radial-layout";
import { BeatRings } from "./radial-rings";

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F", border: "B" };
const state = (over: Partial<DrawState> = {}): DrawState => ({
  colors,
  settings: { bars: 64, inner: 35, rotate: true, glow: false },
  time: 0,
  active: true,
  reducedMotion: false,
  lite: false,
  ...over,
});

function setup() {
  const drawer = createRadialDrawer();
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(200, 200, 1);
  return { drawer, recorder };
}

const rays = (recorder: ReturnType<typeof recordingContext>) => recorder.paths().find((p) => p.op === "stroke" && p.style === "P" && p.points.length > 0);
const rings = (recorder: ReturnType<typeof recordingContext>) => recorder.paths().filter((p) => p.op === "stroke" && p.style === "P" && p.arcs.length > 0);

describe("the radial style", () => {
  it("points bar 0 straight down at rotation 0, with the lowest band at the bottom", () => {
    const { drawer, recorder } = setup();
    drawer.render(createDisplayFrame(), 0, state({ active: false }));
    const [start, end] = rays(recorder)?.points ?? [];
    expect(start?.[0]).toBeCloseTo(100, 6);
    expect(end?.[0]).toBeCloseTo(100, 6);
    expect(end?.[1]).toBeGreaterThan(start?.[1] as number);
    expect(start?.[1]).toBeGreaterThan(100);
    // Ray 0 at the bottom shows group 0, the top ray the last group, mirrored left and right.
    expect([0, 16, 32, 48, 63].map((i) => radialBarGroup(i, 64))).toEqual([0, 16, 31, 16, 1]);
  });

  it.each<[unknown, number]>([
    [5, 8],
    [300, 128],
    [64, 64],
    [63.6, 64],
    ["64", 64],
  ])("with bars %s draws %s rays", (bars, count) => {
    if (typeof bars === "number") expect(radialBarCount(bars)).toBe(count);
    const { drawer, recorder } = setup();
    drawer.render(createDisplayFrame(), 0.016, state({ settings: { bars: bars as number, glow: false } }));
    expect((rays(recorder)?.points.length ?? 0) / 2).toBe(count);
  });

  it("starts no ring on the first beat it sees, one on the next, and settles once the rings are gone", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    frame.beatCount = 7;
    drawer.render(frame, 0.016, state());
    expect(rings(recorder)).toEqual([]);
    frame.beatCount = 8;
    recorder.clear();
    drawer.render(frame, 0.016, state());
    expect(rings(recorder)).toHaveLength(1);
    drawer.render(frame, 0.016, state({ active: false }));
    expect(drawer.settled?.()).toBe(false);
    let frames = 0;
    while (!drawer.settled?.() && frames < 200) {
      drawer.render(frame, 0.05, state({ active: false }));
      frames += 1;
    }
    expect(drawer.settled?.()).toBe(true);
    expect(frames * 0.05).toBeGreaterThanOrEqual(0.7);
  });

  it("replaces the oldest of four rings with a fifth", () => {
    const ringsOf = new BeatRings();
    for (let i = 0; i < 4; i++) {
      ringsOf.start();
      ringsOf.advance(0.1);
    }
    expect(Array.from(ringsOf.age, (age) => Number(age.toFixed(2)))).toEqual([0.4, 0.3, 0.2, 0.1]);
    ringsOf.start();
    expect(Array.from(ringsOf.age, (age) => Number(age.toFixed(2)))).toEqual([0, 0.3, 0.2, 0.1]);
    ringsOf.advance(0.55);
    expect(ringsOf.alive).toBe(3);
  });

  it("under reduced motion neither turns nor starts rings", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    drawer.render(frame, 0, state({ reducedMotion: true }));
    const first = rays(recorder)?.points;
    for (let beat = 1; beat < 20; beat++) {
      frame.beatCount = beat;
      frame.beat = 1;
      recorder.clear();
      drawer.render(frame, 0.1, state({ reducedMotion: true }));
      expect(rings(recorder)).toEqual([]);
    }
    expect(rays(recorder)?.points[0]).toEqual(first?.[0]);
    // Without reduced motion the same frames turn it.
    const moving = setup();
    moving.drawer.render(frame, 0, state());
    moving.recorder.clear();
    moving.drawer.render(frame, 0.1, state());
    expect(rays(moving.recorder)?.points[0]).not.toEqual(first?.[0]);
  });
});
