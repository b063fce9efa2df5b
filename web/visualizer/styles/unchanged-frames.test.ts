// The styles that can tell an unchanged frame leave out a frame that would draw what the canvas
// already shows. Two drawers take the same run: one drawing every frame through `render` (the
// reference), one through `step`, painting only when it answers a change. After every frame the
// second one's last paint must be, call for call and glow layer included, what the first one drew
// in that frame.
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { recordingContext, seededRandom, type RecordedCall } from "../../test/recording-context";
import { createDisplayFrame, type DisplayFrame } from "../display-frame";
import type { DrawState, ResolvedPresetSettings, VisualizerDrawer } from "../preset-types";
import { fallbackVisualizerColors } from "../visualizer-colors";
import { createMirrorBarsDrawer } from "./mirror-bars/mirror-bars-drawer";
import { createParticlesDrawer } from "./particles/particles-drawer";
import { createRadialDrawer } from "./radial/radial-drawer";
import { createSpectrumBarsDrawer } from "./spectrum-bars/spectrum-bars-drawer";
import { createWaveformDrawer } from "./waveform/waveform-drawer";

interface Logged {
  layer: string;
  width: number;
  height: number;
  call: Partial<RecordedCall>;
}

// What of the drawing state each call uses; the rest is left over from earlier calls and
// changes nothing it does.
const used: Record<string, (keyof RecordedCall)[]> = {
  fill: ["fillStyle", "globalAlpha"],
  fillRect: ["fillStyle", "globalAlpha"],
  stroke: ["strokeStyle", "globalAlpha", "lineWidth"],
  arc: [],
  drawImage: ["globalAlpha"],
};

function logged(layer: string, width: number, height: number, call: RecordedCall): Logged {
  const kept: Partial<RecordedCall> = { op: call.op, args: call.args };
  for (const key of used[call.op] ?? []) (kept as Record<string, unknown>)[key] = call[key];
  return { layer, width, height, call: kept };
}

/** A stand-in for `OffscreenCanvas` that logs its context's calls into the log in use. */
function offscreenStandIn(target: { log: Logged[] }) {
  return class RecordingOffscreenCanvas {
    // Kept out of sight, so two layers compare by their size.
    readonly #recorder = recordingContext();
    constructor(
      public width: number,
      public height: number,
    ) {
      this.#recorder.calls.push = (...calls) => {
        for (const call of calls) target.log.push(logged("glow", this.width, this.height, call));
        return 0;
      };
    }
    getContext() {
      return this.#recorder.context;
    }
  };
}

class RecordedGradient {
  readonly stops: unknown[][] = [];
  constructor(readonly args: number[]) {}
  addColorStop(...stop: unknown[]): void {
    this.stops.push(stop);
  }
}

/**
 * A drawer on a recording canvas whose calls (its glow layer's too) land in one log. Gradients
 * are recorded as plain data, so two drawers' gradients compare by what they hold. `install` makes
 * its glow layer's stand-in the one a new layer gets.
 */
function recordedDrawer(create: () => VisualizerDrawer, width: number, height: number, scale: number) {
  const target = { log: [] as Logged[] };
  const standIn = offscreenStandIn(target);
  const install = () => ((globalThis as unknown as { OffscreenCanvas: unknown }).OffscreenCanvas = standIn);
  const recorder = recordingContext();
  recorder.calls.push = (...calls) => {
    for (const call of calls) target.log.push(logged("canvas", width, height, call));
    return 0;
  };
  (recorder.context as unknown as Record<string, unknown>).createLinearGradient = (...args: number[]) => new RecordedGradient(args);
  install();
  const drawer = create();
  drawer.init?.(recorder.context);
  drawer.resize(width, height, scale);
  return { drawer, install, take: () => target.log.splice(0) };
}

/**
 * A steady tone: the same bands, and a sine whose blocks start a fraction of a sample later each
 * time (`i`), as a tone's blocks do.
 */
function steadyFrame(i = 0): DisplayFrame {
  const frame = createDisplayFrame();
  frame.bands.forEach((_, b) => (frame.bands[b] = b % 7 === 3 ? 0.8 : 0.35));
  frame.waveform.forEach((_, s) => (frame.waveform[s] = Math.round(60 * Math.sin((2 * Math.PI * (s + 0.37 * i)) / 109.1)) / 127));
  frame.hasWaveform = true;
  frame.rms = 0.3;
  frame.peak = 0.47;
  frame.live = true;
  return frame;
}

function musicFrame(i: number): DisplayFrame {
  const frame = createDisplayFrame();
  frame.bands.forEach((_, b) => (frame.bands[b] = Math.max(0, 0.45 + 0.5 * Math.sin(b / 4 + i / 5) * Math.cos(i / 17))));
  frame.waveform.forEach((_, s) => (frame.waveform[s] = (0.3 + 0.4 * Math.abs(Math.sin(i / 23))) * Math.sin((2 * Math.PI * (s + i * 13)) / 70)));
  frame.hasWaveform = i % 40 < 34;
  frame.beat = i % 15 === 0 ? 1 : Math.max(0, 1 - (i % 15) / 6);
  frame.beatCount = Math.floor(i / 15);
  frame.live = true;
  return frame;
}

/** Steps of the run: the frame, its dt, and a change made before it. */
type Step = { frame: DisplayFrame; dt: number; before?: (state: DrawState, resize: (w: number) => void) => void };

function fixedRun(width: number): Step[] {
  const steps: Step[] = [];
  const steady = steadyFrame();
  for (let i = 0; i < 90; i++) steps.push({ frame: steadyFrame(i), dt: 1 / 60 });
  for (let i = 0; i < 60; i++) steps.push({ frame: musicFrame(i), dt: [0.016, 0.017, 0.033][i % 3] as number });
  steps.push({
    frame: steady,
    dt: 1 / 60,
    before: (state) => {
      state.colors.primary = "#336699";
      state.colors.foreground = "#fafafa";
    },
  });
  for (let i = 0; i < 40; i++) steps.push({ frame: steady, dt: 1 / 60 });
  steps.push({ frame: steady, dt: 1 / 60, before: (state) => (state.reducedMotion = true) });
  for (let i = 0; i < 10; i++) steps.push({ frame: musicFrame(i), dt: 1 / 60 });
  steps.push({ frame: steady, dt: 1 / 60, before: (state) => (state.reducedMotion = false) });
  const rest = createDisplayFrame();
  steps.push({ frame: rest, dt: 1 / 60, before: (state) => (state.active = false) });
  for (let i = 0; i < 200; i++) steps.push({ frame: rest, dt: 1 / 60 });
  steps.push({
    frame: steady,
    dt: 1 / 60,
    before: (state, resize) => {
      state.active = true;
      resize(width * 2);
    },
  });
  for (let i = 0; i < 40; i++) steps.push({ frame: steady, dt: 1 / 60 });
  steps.push({ frame: steady, dt: 1 / 60, before: (state) => (state.lite = true) });
  for (let i = 0; i < 20; i++) steps.push({ frame: musicFrame(i), dt: 1 / 60 });
  return steps;
}

describe("the styles skip frames that change nothing", () => {
  let saved: unknown;
  beforeEach(() => {
    saved = (globalThis as unknown as { OffscreenCanvas?: unknown }).OffscreenCanvas;
  });
  afterEach(() => {
    (globalThis as unknown as { OffscreenCanvas?: unknown }).OffscreenCanvas = saved;
  });

  // Each style, and how many frames of the run it must leave out at least (the steady
  // stretches and the rest at the end; the radial style's turn still moves some of them, and
  // sparks in flight move the particles' picture every second frame or so).
  it.each<[string, () => VisualizerDrawer, number, number, number, ResolvedPresetSettings, number]>([
    ["spectrum-bars at the player bar's size with the defaults", createSpectrumBarsDrawer, 96, 32, 1, {}, 100],
    ["spectrum-bars rounded and mirrored", createSpectrumBarsDrawer, 96, 32, 1, { rounded: true, mirror: true }, 100],
    ["spectrum-bars without caps or glow", createSpectrumBarsDrawer, 96, 32, 1, { caps: false, glow: false }, 100],
    ["spectrum-bars at 320 x 120 at scale 2", createSpectrumBarsDrawer, 320, 120, 2, { gap: 10 }, 100],
    ["spectrum-bars at a scale of 0.8", createSpectrumBarsDrawer, 300, 100, 0.8, {}, 100],
    ["mirror-bars at the player bar's size with the defaults", createMirrorBarsDrawer, 96, 32, 1, {}, 100],
    ["mirror-bars without line or glow at 320 x 120 at scale 2", createMirrorBarsDrawer, 320, 120, 2, { line: false, glow: false, gap: 10 }, 100],
    ["radial at the player bar's size with the defaults", createRadialDrawer, 96, 32, 1, {}, 100],
    ["radial with 128 rays at 320 x 120 at scale 2", createRadialDrawer, 320, 120, 2, { bars: 128 }, 50],
    ["waveform at the player bar's size with the defaults", createWaveformDrawer, 96, 32, 1, {}, 100],
    ["waveform without glow at 320 x 120 at scale 2", createWaveformDrawer, 320, 120, 2, { glow: false, width: 3 }, 100],
    ["waveform at a scale of 0.8", createWaveformDrawer, 300, 100, 0.8, {}, 100],
    ["particles at the player bar's size with the defaults", () => createParticlesDrawer(seededRandom(7)), 96, 32, 1, {}, 150],
    ["particles with 400 at 320 x 120 at scale 2", () => createParticlesDrawer(seededRandom(8)), 320, 120, 2, { count: 400 }, 80],
    ["particles at a scale of 0.8", () => createParticlesDrawer(seededRandom(9)), 300, 100, 0.8, {}, 150],
  ])("%s: the canvas always shows what drawing every frame shows", { timeout: 30_000 }, (_, create, width, height, scale, settings, leftOut) => {
    const reference = recordedDrawer(create, width, height, scale);
    const skipping = recordedDrawer(create, width, height, scale);
    const states = [reference, skipping].map(
      (): DrawState => ({ colors: { ...fallbackVisualizerColors }, settings, time: 0, active: true, reducedMotion: false, lite: false }),
    );
    const drawers: VisualizerDrawer[] = [reference.drawer, skipping.drawer];
    // As text: comparing thousands of calls a frame as objects is slow.
    let shown = "";
    let skipped = 0;
    for (const [index, { frame, dt, before }] of fixedRun(width).entries()) {
      states.forEach((state, d) => before?.(state, (w) => (drawers[d] as VisualizerDrawer).resize(w, height, scale)));
      reference.install();
      reference.drawer.render(frame, dt, states[0] as DrawState);
      const expected = JSON.stringify(reference.take());
      skipping.install();
      if (skipping.drawer.step?.(frame, dt, states[1] as DrawState)) {
        skipping.drawer.paint?.();
        shown = JSON.stringify(skipping.take());
      } else {
        skipped += 1;
        expect(skipping.take()).toHaveLength(0);
      }
      expect(shown, `frame ${index}`).toBe(expected);
      expect(skipping.drawer.settled?.(), `frame ${index}`).toBe(reference.drawer.settled?.());
    }
    expect(skipped).toBeGreaterThan(leftOut);
  });
});
