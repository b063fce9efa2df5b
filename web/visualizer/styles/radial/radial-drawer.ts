// A ring of rays around an inner circle, turning once in two minutes and faster on beats, the
// lowest band at the bottom; beats send rings outwards. At rest it shows short rays and the
// inner circle.
import type { DrawingContext, VisualizerDrawer } from "../../preset-types";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";
import { radialBarAngle, radialBarCount, radialBarGroup, radialGroupCount } from "./radial-layout";
import { BeatRings, ringLife, ringSlots } from "./radial-rings";

const turnSeconds = 120;
const tipShare = 0.14;

type Target = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export function createRadialDrawer(): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const values = new GroupValues(128);
  const fader = new PresenceFader();
  const glow = new GlowLayer();
  const rings = new BeatRings();
  let rotation = 0;
  let lastBeatCount: number | null = null;
  let playing = false;

  /** The rays' segments as drawn (x and y of each start, then of each end), for up to 128 rays. */
  const segments = new Float64Array(4 * 128);

  /** Lays out the rays from `from` of their length to their tips; answers how many are drawn. */
  function layRays(bars: number, cx: number, cy: number, inner: number, longest: number, from: number): number {
    let count = 0;
    for (let i = 0; i < bars; i++) {
      const length = Math.max(1, (values.values[radialBarGroup(i, bars)] as number) * longest);
      if (from > 0 && length < 4) continue;
      const angle = radialBarAngle(i, bars, rotation);
      const cos = Math.cos(angle);
      const sin = Math.sin(angle);
      const start = inner + length * from;
      const end = inner + length;
      const at = 4 * count;
      segments[at] = cx + cos * start;
      segments[at + 1] = cy + sin * start;
      segments[at + 2] = cx + cos * end;
      segments[at + 3] = cy + sin * end;
      count += 1;
    }
    return count;
  }

  // One stroking function per kind of context, reading the laid-out segments: a call site that
  // meets both the canvas and the offscreen glow layer, or that works its coordinates out as it
  // calls, hands each one over boxed, a new heap number (the visualizer benchmark's allocation per
  // frame shows it).
  function strokeRays(ctx: CanvasRenderingContext2D, count: number): void {
    ctx.beginPath();
    for (let at = 0; at < 4 * count; at += 4) {
      ctx.moveTo(segments[at] as number, segments[at + 1] as number);
      ctx.lineTo(segments[at + 2] as number, segments[at + 3] as number);
    }
    ctx.stroke();
  }

  function strokeGlowRays(layer: Target, count: number): void {
    layer.beginPath();
    for (let at = 0; at < 4 * count; at += 4) {
      layer.moveTo(segments[at] as number, segments[at + 1] as number);
      layer.lineTo(segments[at + 2] as number, segments[at + 3] as number);
    }
    layer.stroke();
  }

  return {
    init: (drawingContext: DrawingContext) => {
      context = "getImageData" in drawingContext ? drawingContext : null;
    },
    resize: (w, h, s) => {
      width = w;
      height = h;
      scale = s;
    },
    render: (frame, dt, state) => {
      playing = state.active;
      const step = Math.max(0, dt);
      const beat = state.active && !state.reducedMotion ? frame.beat : 0;
      const newBeat = lastBeatCount !== null && frame.beatCount !== lastBeatCount;
      lastBeatCount = frame.beatCount;
      rings.advance(step);
      if (state.reducedMotion) rings.reset();
      else if (state.active && newBeat) rings.start();
      if (toggleSetting(state.settings.rotate, true) && !state.reducedMotion) {
        rotation = (rotation + step * ((2 * Math.PI) / turnSeconds + (state.active ? beat * 0.5 : 0))) % (2 * Math.PI);
      }
      const presence = fader.update(state.active, dt, state.reducedMotion);
      const bars = radialBarCount(numberSetting(state.settings.bars, 64));
      values.update(frame.bands, dt, state.active, state.reducedMotion, radialGroupCount(bars), null);
      if (context === null) return;
      const ctx = context;
      const moving = values.moving;
      const radius = Math.min(width, height) / 2;
      const inner = ((radius * numberSetting(state.settings.inner, 35)) / 100) * (state.active ? 1 + beat * 0.1 : 1);
      const longest = Math.max(2, 0.96 * radius - inner);
      const cx = width / 2;
      const cy = height / 2;
      const lineWidth = Math.max(1, ((2 * Math.PI * inner) / bars) * 0.55);
      const { primary, foreground, border } = state.colors;
      ctx.lineCap = "round";
      const whole = layRays(bars, cx, cy, inner, longest, 0);

      if (toggleSetting(state.settings.glow, true) && !state.lite && moving) {
        const opacity = (0.45 + beat * 0.4) * presence;
        const layer = opacity > 0 ? glow.begin(width, height, scale) : null;
        if (layer !== null) {
          layer.strokeStyle = primary;
          layer.lineWidth = lineWidth * 1.8;
          layer.lineCap = "round";
          strokeGlowRays(layer, whole);
          const half = radius + 18;
          glow.paint(ctx, cx - half, cy - half, 2 * half, 2 * half, opacity);
        }
      }

      ctx.globalAlpha = lerp(0.3, 0.9, presence);
      ctx.strokeStyle = primary;
      ctx.lineWidth = lineWidth;
      strokeRays(ctx, whole);

      if (moving && presence > 0) {
        ctx.globalAlpha = 0.9 * presence;
        ctx.strokeStyle = foreground;
        strokeRays(ctx, layRays(bars, cx, cy, inner, longest, 1 - tipShare));
      }

      ctx.strokeStyle = primary;
      for (let i = 0; i < ringSlots; i++) {
        const age = rings.age[i] as number;
        if (age < 0) continue;
        const n = age / ringLife;
        ctx.globalAlpha = (1 - n) * 0.55;
        ctx.lineWidth = 1 + 3 * (1 - n);
        ctx.beginPath();
        ctx.arc(cx, cy, inner + 1.05 * longest * (1 - (1 - n) ** 2), 0, 2 * Math.PI);
        ctx.stroke();
      }

      ctx.globalAlpha = lerp(0.25, 0.7, presence);
      ctx.strokeStyle = border;
      ctx.lineWidth = 1.5;
      ctx.beginPath();
      ctx.arc(cx, cy, Math.max(1, 0.92 * inner), 0, 2 * Math.PI);
      ctx.stroke();
      ctx.globalAlpha = 1;
    },
    settled: () => rings.alive === 0 && (playing || (!values.moving && fader.settled)),
    dispose: () => {
      glow.dispose();
      fader.reset();
      values.reset();
      rings.reset();
      rotation = 0;
      lastBeatCount = null;
    },
  };
}
