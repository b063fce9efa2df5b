import { describe, expect, it } from "vitest";

import { recordingContext, seededRandom } from "../../test/recording-context";
import { createDisplayFrame, type DisplayFrame } from "../display-frame";
import type { DrawState, ResolvedPresetSettings, VisualizerDrawer } from "../preset-types";
import { fallbackVisualizerColors } from "../visualizer-colors";
import { visualizerPresets } from "../visualizer-presets";
import { createMirrorBarsDrawer } from "./mirror-bars/mirror-bars-drawer";
import { createParticlesDrawer } from "./particles/particles-drawer";
import { createRadialDrawer } from "./radial/radial-drawer";
import { createWaveformDrawer } from "./waveform/waveform-drawer";

const colors = { ...fallbackVisualizerColors, primary: "P", foreground: "F", border: "B" };
const state = (settings: ResolvedPresetSettings, active: boolean): DrawState => ({ colors, settings, time: 0, active, reducedMotion: false, lite: true });

const styles: [string, () => VisualizerDrawer][] = [
  ["mirror-bars", createMirrorBarsDrawer],
  ["radial", createRadialDrawer],
  ["waveform", createWaveformDrawer],
  ["particles", () => createParticlesDrawer(seededRandom(7))],
];

const defaults = (id: string): ResolvedPresetSettings =>
  Object.fromEntries(visualizerPresets.find((preset) => preset.id === id)?.schema.map((entry) => [entry.key, entry.default]) ?? []);

const badSettings: ResolvedPresetSettings = { bars: "64", count: Number.NaN, glow: 1, gap: "30", line: "yes", inner: Number.POSITIVE_INFINITY, rotate: 0, width: "2", amplitude: Number.NaN } as unknown as ResolvedPresetSettings;

function musicFrame(i: number): DisplayFrame {
  const frame = createDisplayFrame();
  frame.bands.forEach((_, b) => (frame.bands[b] = 0.3 + 0.5 * Math.abs(Math.sin(b / 5 + i / 3))));
  frame.waveform.forEach((_, s) => (frame.waveform[s] = 0.6 * Math.sin((2 * Math.PI * (s + i * 11)) / 80)));
  frame.hasWaveform = true;
  frame.rms = 0.4;
  frame.peak = 0.7;
  frame.beat = i % 4 === 0 ? 1 : 0.3;
  frame.beatCount = Math.floor(i / 4);
  return frame;
}

/** Plays `frames` frames of music, then pauses until the drawer settles; answers the calls of each frame. */
function play(create: () => VisualizerDrawer, settings: ResolvedPresetSettings, frames: number) {
  const drawer = create();
  const recorder = recordingContext();
  drawer.init?.(recorder.context);
  drawer.resize(320, 120, 1);
  const recorded: string[] = [];
  for (let i = 0; i < frames; i++) {
    recorder.clear();
    drawer.render(musicFrame(i), 0.016, state(settings, true));
    recorded.push(JSON.stringify(recorder.calls));
  }
  return { drawer, recorder, recorded };
}

function resting(drawer: VisualizerDrawer, recorder: ReturnType<typeof recordingContext>, settings: ResolvedPresetSettings) {
  recorder.clear();
  drawer.render(createDisplayFrame(), 0.016, state(settings, false));
  return recorder.paths();
}

describe.each(styles)("the %s style", (id, create) => {
  it("is listed in the picker's order after the spectrum bars", () => {
    expect(visualizerPresets.map((preset) => preset.id)).toEqual(["spectrum-bars", "mirror-bars", "radial", "waveform", "particles"]);
  });

  it("draws bad stored settings as the defaults do", () => {
    const good = play(create, defaults(id), 12).recorded;
    const bad = play(create, badSettings, 12).recorded;
    expect(bad).toEqual(good);
  });

  it("shows its resting picture before the first frame and is settled", () => {
    const drawer = create();
    const recorder = recordingContext();
    drawer.init?.(recorder.context);
    drawer.resize(320, 120, 1);
    const paths = resting(drawer, recorder, defaults(id));
    expect(drawer.settled?.() ?? true).toBe(true);
    if (id === "mirror-bars") {
      const rects = paths.filter((p) => p.style === "P").flatMap((p) => p.rects);
      expect(rects).toHaveLength(48);
      expect(new Set(rects.map(([, y, , h]) => `${y}+${h}`))).toEqual(new Set(["58+4"]));
    } else if (id === "radial") {
      const rays = paths.find((p) => p.style === "P");
      const [x1, y1, x2, y2] = (rays?.points.slice(0, 2).flat() ?? []) as number[];
      // At rest: 0.03 of the longest ray from the inner circle, on the pixel grid.
      expect(Math.hypot((x2 as number) - (x1 as number), (y2 as number) - (y1 as number))).toBeCloseTo(Math.round(Math.max(1, 0.03 * (0.96 * 60 - 21))), 6);
      expect(paths.find((p) => p.style === "B")?.arcs[0]?.[2]).toBeCloseTo(0.92 * 21, 6);
    } else if (id === "waveform") {
      expect(paths.filter((p) => p.op === "stroke").at(-1)?.points).toEqual([
        [0, 60],
        [320, 60],
      ]);
    } else {
      expect(paths).toEqual([]);
    }
  });

  it("settles after a pause, so the loop stops", () => {
    const { drawer, recorder } = play(create, defaults(id), 30);
    let frames = 0;
    do {
      recorder.clear();
      drawer.render(createDisplayFrame(), 0.016, state(defaults(id), false));
      frames += 1;
    } while (!(drawer.settled?.() ?? true) && frames < 1000);
    expect(drawer.settled?.() ?? true).toBe(true);
    // It eases out over several frames rather than stopping at once.
    expect(frames).toBeGreaterThan(3);
    expect(frames).toBeLessThan(1000);
  });

  it("forgets everything on dispose", () => {
    const fresh = create();
    const freshRecorder = recordingContext();
    fresh.init?.(freshRecorder.context);
    fresh.resize(320, 120, 1);
    const expected = resting(fresh, freshRecorder, defaults(id));

    const { drawer, recorder } = play(create, defaults(id), 30);
    drawer.dispose?.();
    drawer.resize(320, 120, 1);
    expect(resting(drawer, recorder, defaults(id))).toEqual(expected);
    expect(drawer.settled?.() ?? true).toBe(true);
  });
});
