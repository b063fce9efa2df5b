// Every style's drawing, call for call, over one fixed run: music with beats at the player bar's
// size and larger at scale 2, a theme change, reduced motion, a pause until it has settled, and a
// resize. The glow layer draws on a recording stand-in for the offscreen canvas, and gradients
// are recorded with their stops. The digests are those of the drawers as first written, so a
// change made for speed must draw exactly what they drew; the mirror bars, radial and waveform
// digests are those of their drawings on the pixel grid (the mirror bars' glow rectangles, the
// radial turn and ray lengths, the waveform's drawn offsets). The particles are drawn taking the
// sparks' places every frame, as first written (their default keeps the streaks until a spark has
// moved a device pixel, which the particles' own tests hold to this).
import { createHash } from "node:crypto";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { recordingContext, seededRandom } from "../../test/recording-context";
import { createDisplayFrame, type DisplayFrame } from "../display-frame";
import type { DrawState, ResolvedPresetSettings, VisualizerDrawer } from "../preset-types";
import { fallbackVisualizerColors } from "../visualizer-colors";
import { createMirrorBarsDrawer } from "./mirror-bars/mirror-bars-drawer";
import { createParticlesDrawer } from "./particles/particles-drawer";
import { createRadialDrawer } from "./radial/radial-drawer";
import { createSpectrumBarsDrawer } from "./spectrum-bars/spectrum-bars-drawer";
import { createWaveformDrawer } from "./waveform/waveform-drawer";

type Recorder = ReturnType<typeof recordingContext>;

/** Records gradients (with an id, their arguments and stops) and the state a call sees. */
function drawingRecorder(name: string, log: unknown[]): Recorder {
  const recorder = recordingContext();
  const context = recorder.context as unknown as Record<string, unknown>;
  let gradients = 0;
  context.createLinearGradient = (...args: number[]) => {
    gradients += 1;
    const id = `${name}-gradient-${gradients}`;
    log.push(["createLinearGradient", id, ...args]);
    return { id, addColorStop: (...stop: unknown[]) => log.push(["addColorStop", id, ...stop]) };
  };
  return recorder;
}

/** A stand-in for `OffscreenCanvas` whose context records into the shared log. */
function offscreenStandIn(log: unknown[]) {
  let made = 0;
  return class RecordingOffscreenCanvas {
    readonly name: string;
    private recorder: Recorder;
    constructor(
      public width: number,
      public height: number,
    ) {
      made += 1;
      this.name = `glow-${made}`;
      this.recorder = drawingRecorder(this.name, log);
      const { calls } = this.recorder;
      // Each call is logged at once with the layer's size, then dropped.
      calls.push = (...entries) => {
        for (const entry of entries) log.push([this.name, this.width, this.height, entry]);
        return 0;
      };
    }
    getContext() {
      return this.recorder.context;
    }
    toJSON() {
      return this.name;
    }
  };
}

function musicFrame(i: number): DisplayFrame {
  const frame = createDisplayFrame();
  frame.bands.forEach((_, b) => (frame.bands[b] = Math.max(0, 0.45 + 0.5 * Math.sin(b / 4 + i / 5) * Math.cos(i / 17))));
  frame.waveform.forEach((_, s) => (frame.waveform[s] = (0.3 + 0.4 * Math.abs(Math.sin(i / 23))) * Math.sin((2 * Math.PI * (s + i * 13)) / 70)));
  frame.hasWaveform = i % 40 < 34;
  frame.rms = 0.2 + 0.3 * Math.abs(Math.sin(i / 9));
  frame.peak = 0.4 + 0.5 * Math.abs(Math.sin(i / 7));
  frame.beat = i % 15 === 0 ? 1 : Math.max(0, 1 - (i % 15) / 6);
  frame.beatCount = Math.floor(i / 15);
  frame.live = true;
  return frame;
}

interface Run {
  width: number;
  height: number;
  scale: number;
  settings: ResolvedPresetSettings;
}

/** The digest of everything one drawer draws over the fixed run. */
function drawnDigest(create: () => VisualizerDrawer, { width, height, scale, settings }: Run): string {
  const log: unknown[] = [];
  (globalThis as unknown as { OffscreenCanvas: unknown }).OffscreenCanvas = offscreenStandIn(log);
  const recorder = drawingRecorder("canvas", log);
  const drawer = create();
  drawer.init?.(recorder.context);
  drawer.resize(width, height, scale);
  const colors = { ...fallbackVisualizerColors };
  const state: DrawState = { colors, settings, time: 0, active: true, reducedMotion: false, lite: false };
  const dts = [0.016, 0.017, 0.033, 0.008, 0.016, 0.1];
  const frame = (display: DisplayFrame, i: number) => {
    state.time += 16;
    drawer.render(display, dts[i % dts.length] as number, state);
    log.push(["frame", i, drawer.settled?.() ?? true, ...recorder.calls.splice(0)]);
  };
  let i = 0;
  for (; i < 120; i++) {
    if (i === 60) {
      colors.primary = "#336699";
      colors.foreground = "#fafafa";
      colors.border = "#808080";
    }
    state.reducedMotion = i >= 90 && i < 100;
    frame(musicFrame(i), i);
  }
  state.active = false;
  for (let rest = 0; rest < 400 && !(drawer.settled?.() ?? true); rest++, i++) frame(createDisplayFrame(), i);
  drawer.resize(width * 2, height, scale);
  state.active = true;
  for (const end = i + 20; i < end; i++) frame(musicFrame(i), i);
  state.lite = true;
  for (const end = i + 10; i < end; i++) frame(musicFrame(i), i);
  drawer.dispose?.();
  return createHash("sha256").update(JSON.stringify(log)).digest("hex");
}

const styles: [string, () => VisualizerDrawer, ResolvedPresetSettings][] = [
  ["spectrum-bars", createSpectrumBarsDrawer, { rounded: true, mirror: true }],
  ["mirror-bars", createMirrorBarsDrawer, {}],
  ["radial", createRadialDrawer, { bars: 40 }],
  ["waveform", createWaveformDrawer, {}],
  ["particles", () => createParticlesDrawer(seededRandom(11), 0), { count: 300 }],
];

const runs: [string, Run][] = [
  ["at the player bar's size", { width: 96, height: 32, scale: 1, settings: {} }],
  ["at 320 x 120, scale 2, with its own settings", { width: 320, height: 120, scale: 2, settings: {} }],
];

const expected: Record<string, string> = {
  "mirror-bars at 320 x 120, scale 2, with its own settings": "331d8547f674f54b5baf03989e29a648c517ecd955d6f1c15b29e3821e3f7ac9",
  "mirror-bars at the player bar's size": "9cebd565f2c4085cacb8f606e6a1945cb575dfbb3bf98d8aafcf65d99924ed9a",
  "particles at 320 x 120, scale 2, with its own settings": "4752fa572f9c3584f34be94aec2fcdfd05a051ee493893ac53b585fbe68a43c0",
  "particles at the player bar's size": "b29e6666a7878b2bfdaec5567e2e537bdc144c25ad3fd6186f4eb43ddd132803",
  "radial at 320 x 120, scale 2, with its own settings": "dc829ce089854395d728b1909560632c500450e6ec662207e84b8c3d2f76332c",
  "radial at the player bar's size": "8cfff8e8cccc73ac27e3487e33cb3c38d5482a093e45c1db15accde76f1a113a",
  "spectrum-bars at 320 x 120, scale 2, with its own settings": "b959f52a32fab2e22454df5aeaa4e5d40e4f3bf8969ddeda61c98024db2d80a8",
  "spectrum-bars at the player bar's size": "ff0188ea3f8da9b43c1fcec328cabe802e870d0b2129a639ac8e5a05735c5aa0",
  "waveform at 320 x 120, scale 2, with its own settings": "290f863bbcdc92d288da1e022173d0c2001a9baadd4bd944bb0a0d426842547b",
  "waveform at the player bar's size": "8de5e8ab47665ae7a9594e20a7821194a2ed5375ef95bac44163013acf933f81",
};

describe("each style draws what it drew before", () => {
  let saved: unknown;
  beforeEach(() => {
    saved = (globalThis as unknown as { OffscreenCanvas?: unknown }).OffscreenCanvas;
  });
  afterEach(() => {
    (globalThis as unknown as { OffscreenCanvas?: unknown }).OffscreenCanvas = saved;
  });

  it.each(styles.flatMap(([id, create, own]) => runs.map(([where, run], r) => [`${id} ${where}`, create, r === 0 ? run : { ...run, settings: own }] as const)))(
    "%s",
    (name, create, run) => {
      expect(drawnDigest(create, run)).toBe(expected[name]);
    },
  );
});
