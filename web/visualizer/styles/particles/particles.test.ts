import { describe, expect, it } from "vitest";

import { recordingContext, seededRandom } from "../../../test/recording-context";
import { createDisplayFrame } from "../../display-frame";
import type { DrawState } from "../../preset-types";
import { fallbackVisualizerColors } from "../../visualizer-colors";
import { ParticlePool } from "./particle-pool";
import { createParticlesDrawer, particleLimit } from "./particles-drawer";

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F", border: "B" };
const state = (over: Partial<DrawState> = {}): DrawState => ({
  colors,
  settings: { count: 150 },
  time: 0,
  active: true,
  reducedMotion: false,
  lite: true,
  ...over,
});

function setup(seed = 1) {
  const drawer = createParticlesDrawer(seededRandom(seed));
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(400, 200, 1);
  return { drawer, recorder };
}

type Recorder = ReturnType<typeof recordingContext>;

/** How many streaks the frame drew. */
const streaks = (recorder: Recorder) =>
  recorder
    .paths()
    .filter((p) => p.op === "stroke")
    .reduce((sum, p) => sum + p.points.length / 2, 0);

describe("the particles", () => {
  it.each<[number, boolean, number]>([
    [400, true, 240],
    [400, false, 400],
    [150, true, 90],
    [1000, false, 400],
    [0, false, 1],
    [1, true, 1],
  ])("count %s with lite %s spawns at most %s", (count, lite, limit) => {
    expect(particleLimit(count, lite)).toBe(limit);
  });

  it("fill no more than the lite limit however many beats come", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    frame.peak = 1;
    frame.rms = 1;
    for (let beat = 0; beat < 30; beat++) {
      frame.beatCount = beat;
      recorder.clear();
      drawer.render(frame, 0.001, state({ settings: { count: 400 } }));
    }
    expect(streaks(recorder)).toBe(240);
  });

  it("spawn none on the first beat seen, a burst on the next, half as many under reduced motion", () => {
    const counts: number[] = [];
    for (const reducedMotion of [false, true]) {
      const { drawer, recorder } = setup();
      const frame = createDisplayFrame();
      frame.peak = 0.5;
      frame.beatCount = 41;
      drawer.render(frame, 0.016, state({ reducedMotion }));
      expect(streaks(recorder)).toBe(0);
      expect(drawer.settled?.()).toBe(true);
      frame.beatCount = 42;
      recorder.clear();
      drawer.render(frame, 0.016, state({ reducedMotion }));
      counts.push(streaks(recorder));
    }
    expect(counts).toEqual([18, 9]);
  });

  it("trickle with the loudness between beats", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    frame.rms = 0.5;
    // 0.5 x 26 = 13 a second: 6 in half a second of 0.05 s frames.
    for (let i = 0; i < 10; i++) drawer.render(frame, 0.05, state());
    recorder.clear();
    drawer.render(frame, 0, state());
    expect(streaks(recorder)).toBe(6);
  });

  it.each<[string, number, number, boolean]>([
    ["falling more than 8 px below the bottom dies", 207.5, 100, false],
    ["falling just short of it lives", 206, 100, true],
    ["rising stays alive", 150, -100, true],
  ])("a particle %s", (_name, y, vy, alive) => {
    const pool = new ParticlePool(() => 0.5);
    pool.spawn(10, 0.5, 400, 200, false);
    pool.y[0] = y;
    pool.vy[0] = vy;
    pool.step(0.01, 200);
    expect(pool.alive).toBe(alive ? 1 : 0);
    expect((pool.life[0] as number) > 0).toBe(alive);
  });

  it("finish their flight after a pause and then report settled", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    frame.peak = 0.8;
    frame.rms = 0.3;
    for (let beat = 0; beat < 5; beat++) {
      frame.beatCount = beat;
      drawer.render(frame, 0.05, state());
    }
    expect(drawer.settled?.()).toBe(false);
    let frames = 0;
    let drawn = 0;
    while (!drawer.settled?.() && frames < 500) {
      recorder.clear();
      drawer.render(frame, 0.05, state({ active: false }));
      drawn = Math.max(drawn, streaks(recorder));
      frames += 1;
    }
    expect(drawer.settled?.()).toBe(true);
    expect(drawn).toBeGreaterThan(0);
    recorder.clear();
    drawer.render(frame, 0.05, state({ active: false }));
    expect(recorder.paths()).toEqual([]);
  });

  it("draws hot sparks in the foreground, then the primary colour, then cool ones in the border colour", () => {
    const { drawer, recorder } = setup();
    const frame = createDisplayFrame();
    frame.peak = 1;
    drawer.render(frame, 0.016, state());
    frame.beatCount = 1;
    drawer.render(frame, 0.016, state());
    recorder.clear();
    drawer.render(frame, 0.016, state());
    const styles = recorder.paths().map((p) => [p.style, p.lineWidth, p.points.length > 0]);
    expect(styles[0]).toEqual(["F", 2.6, true]);
    expect(styles.map(([style]) => style)).toEqual(["F", "P", "B"]);
  });
});

describe("the sparks as drawn", () => {
  /** The frames of a run: beats with bursts, a trickle, then a pause until the sparks are gone. */
  function run(frames: number) {
    return Array.from({ length: frames }, (_, i) => {
      const frame = createDisplayFrame();
      frame.rms = i < 150 ? 0.2 + 0.3 * Math.abs(Math.sin(i / 9)) : 0;
      frame.peak = 0.4 + 0.5 * Math.abs(Math.sin(i / 7));
      frame.beat = i % 20 === 0 ? 1 : Math.max(0, 1 - (i % 20) / 6);
      frame.beatCount = i < 150 ? Math.floor(i / 20) : 7;
      return { frame, active: i < 150 };
    });
  }

  type Paths = ReturnType<Recorder["paths"]>;

  // The drawer keeps its streaks while no spark has come a device pixel from its drawn place;
  // the same drawer taking the places every frame is the reference. Where the sparks move under
  // a pixel a frame, some frames keep the picture.
  it.each<[string, number, number, number, number]>([
    ["at the player bar's size", 96, 32, 1, 20],
    ["at 320 x 120 at scale 2", 320, 120, 2, 0],
    ["at a scale of 0.8", 300, 100, 0.8, 0],
  ])("stay within a device pixel of the sparks %s, in their colours", (_name, width, height, scale, keptAtLeast) => {
    const drawers = [createParticlesDrawer(seededRandom(4)), createParticlesDrawer(seededRandom(4), 0)];
    const recorders = drawers.map((drawer) => {
      const recorder = recordingContext();
      drawer.init?.(recorder.context);
      drawer.resize(width, height, scale);
      return recorder;
    });
    let kept = 0;
    let previous = "";
    for (const { frame, active } of run(400)) {
      const [drawn, exact] = drawers.map((drawer, d) => {
        const recorder = recorders[d] as Recorder;
        recorder.clear();
        drawer.render(frame, 1 / 60, state({ active }));
        return recorder.paths();
      }) as [Paths, Paths];
      const styles = (paths: Paths) => paths.map((p) => [p.style, p.lineWidth, p.globalAlpha, p.points.length]);
      expect(styles(drawn)).toEqual(styles(exact));
      drawn.forEach((path, p) =>
        path.points.forEach((point, k) =>
          point.forEach((value, axis) => {
            const place = (exact[p] as Paths[number]).points[k] as number[];
            expect(Math.abs(value - (place[axis] as number))).toBeLessThan(1 / scale);
          }),
        ),
      );
      const shown = JSON.stringify(drawn);
      if (shown === previous && drawn.length > 0) kept += 1;
      previous = shown;
    }
    expect(drawers.map((drawer) => drawer.settled?.())).toEqual([true, true]);
    expect(kept).toBeGreaterThanOrEqual(keptAtLeast);
  });
});
