// A ring of rays around an inner circle, turning once in two minutes and faster on beats, the
// lowest band at the bottom; beats send rings outwards. At rest it shows short rays and the
// inner circle.
import type { DisplayFrame } from "../../display-frame";
import type { DrawState, DrawingContext, VisualizerDrawer } from "../../preset-types";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PaintedPicture } from "../toolkit/painted-picture";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";
import { radialBarAngle, radialBarCount, radialBarGroup, radialGroupCount } from "./radial-layout";
import { BeatRings, ringLife, ringSlots } from "./radial-rings";

const turnSeconds = 120;
const tipShare = 0.14;
const pictureHeader = 8;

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

  const snap = (value: number) => Math.round(value * scale) / scale;

  // What the next paint draws, worked out by `step`: the layout and opacities (-1 when a part is
  // not drawn), each ring's share of its life left and its radius, then each ray's snapped length. The turn is drawn
  // in steps that move the rays' tips by at most half a device pixel, so a slow turn leaves most
  // frames as they were. `kept` holds what the canvas shows, so such a frame is left out.
  const kept = new PaintedPicture(pictureHeader + 2 * ringSlots + 128);
  const picture = kept.picture;
  let primary = "";
  let foreground = "";
  let border = "";

  /** The rays' segments as drawn (x and y of each start, then of each end), for up to 128 rays. */
  const segments = new Float64Array(4 * 128);

  /** Lays out the rays from `from` of their length to their tips; answers how many are drawn. */
  function layRays(bars: number, turn: number, cx: number, cy: number, inner: number, from: number): number {
    let count = 0;
    for (let i = 0; i < bars; i++) {
      const length = picture[pictureHeader + 2 * ringSlots + i] as number;
      if (from > 0 && length < 4) continue;
      const angle = radialBarAngle(i, bars, turn);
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

  function step(frame: DisplayFrame, dt: number, state: DrawState): boolean {
    playing = state.active;
    const elapsed = Math.max(0, dt);
    const beat = state.active && !state.reducedMotion ? frame.beat : 0;
    const newBeat = lastBeatCount !== null && frame.beatCount !== lastBeatCount;
    lastBeatCount = frame.beatCount;
    rings.advance(elapsed);
    if (state.reducedMotion) rings.reset();
    else if (state.active && newBeat) rings.start();
    if (toggleSetting(state.settings.rotate, true) && !state.reducedMotion) {
      rotation = (rotation + elapsed * ((2 * Math.PI) / turnSeconds + (state.active ? beat * 0.5 : 0))) % (2 * Math.PI);
    }
    const presence = fader.update(state.active, dt, state.reducedMotion);
    const bars = radialBarCount(numberSetting(state.settings.bars, 64));
    values.update(frame.bands, dt, state.active, state.reducedMotion, radialGroupCount(bars), null);
    if (context === null) return false;
    const moving = values.moving;
    const radius = Math.min(width, height) / 2;
    const inner = snap(((radius * numberSetting(state.settings.inner, 35)) / 100) * (state.active ? 1 + beat * 0.1 : 1));
    const longest = Math.max(2, 0.96 * radius - inner);
    const turnStep = 1 / (scale * Math.max(1, inner + longest));
    const glowOpacity = toggleSetting(state.settings.glow, true) && !state.lite && moving ? (0.45 + beat * 0.4) * presence : -1;
    primary = state.colors.primary;
    foreground = state.colors.foreground;
    border = state.colors.border;
    picture[0] = bars;
    picture[1] = Math.round(rotation / turnStep) * turnStep;
    picture[2] = inner;
    picture[3] = longest;
    picture[4] = glowOpacity > 0 ? glowOpacity : -1;
    picture[5] = lerp(0.3, 0.9, presence);
    picture[6] = moving && presence > 0 ? 0.9 * presence : -1;
    picture[7] = lerp(0.25, 0.7, presence);
    for (let i = 0; i < ringSlots; i++) {
      const age = rings.age[i] as number;
      const n = age / ringLife;
      picture[pictureHeader + 2 * i] = age < 0 ? -1 : 1 - n;
      picture[pictureHeader + 2 * i + 1] = age < 0 ? -1 : inner + 1.05 * longest * (1 - (1 - n) ** 2);
    }
    const rays = pictureHeader + 2 * ringSlots;
    for (let i = 0; i < bars; i++) picture[rays + i] = snap(Math.max(1, (values.values[radialBarGroup(i, bars)] as number) * longest));
    return !kept.isPainted(rays + bars, primary, foreground, border);
  }

  function paint(): void {
    if (context === null) return;
    const ctx = context;
    const bars = picture[0] as number;
    const turn = picture[1] as number;
    const inner = picture[2] as number;
    const glowOpacity = picture[4] as number;
    const tipAlpha = picture[6] as number;
    const radius = Math.min(width, height) / 2;
    const cx = width / 2;
    const cy = height / 2;
    const lineWidth = Math.max(1, ((2 * Math.PI * inner) / bars) * 0.55);
    ctx.lineCap = "round";
    const whole = layRays(bars, turn, cx, cy, inner, 0);

    if (glowOpacity >= 0) {
      const layer = glow.begin(width, height, scale);
      if (layer !== null) {
        layer.strokeStyle = primary;
        layer.lineWidth = lineWidth * 1.8;
        layer.lineCap = "round";
        strokeGlowRays(layer, whole);
        const half = radius + 18;
        glow.paint(ctx, cx - half, cy - half, 2 * half, 2 * half, glowOpacity);
      }
    }

    ctx.globalAlpha = picture[5] as number;
    ctx.strokeStyle = primary;
    ctx.lineWidth = lineWidth;
    strokeRays(ctx, whole);

    if (tipAlpha >= 0) {
      ctx.globalAlpha = tipAlpha;
      ctx.strokeStyle = foreground;
      strokeRays(ctx, layRays(bars, turn, cx, cy, inner, 1 - tipShare));
    }

    ctx.strokeStyle = primary;
    for (let i = 0; i < ringSlots; i++) {
      const left = picture[pictureHeader + 2 * i] as number;
      if (left < 0) continue;
      ctx.globalAlpha = left * 0.55;
      ctx.lineWidth = 1 + 3 * left;
      ctx.beginPath();
      ctx.arc(cx, cy, picture[pictureHeader + 2 * i + 1] as number, 0, 2 * Math.PI);
      ctx.stroke();
    }

    ctx.globalAlpha = picture[7] as number;
    ctx.strokeStyle = border;
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    ctx.arc(cx, cy, Math.max(1, 0.92 * inner), 0, 2 * Math.PI);
    ctx.stroke();
    ctx.globalAlpha = 1;
    kept.remember(pictureHeader + 2 * ringSlots + bars, primary, foreground, border);
  }

  return {
    init: (drawingContext: DrawingContext) => {
      context = "getImageData" in drawingContext ? drawingContext : null;
      kept.forget();
    },
    resize: (w, h, s) => {
      width = w;
      height = h;
      scale = s;
      kept.forget();
    },
    step,
    paint,
    render: (frame, dt, state) => {
      step(frame, dt, state);
      paint();
    },
    settled: () => rings.alive === 0 && (playing || (!values.moving && fader.settled)),
    dispose: () => {
      glow.dispose();
      fader.reset();
      values.reset();
      rings.reset();
      rotation = 0;
      kept.forget();
      lastBeatCount = null;
    },
  };
}
