// A steady trace of the waveform: the window is triggered on a rising zero crossing so that a
// tone stands still, the level is kept so that quiet music still fills the height, and a soft
// echo trails the line. When the samples stop the line flattens onto the middle.
import type { DisplayFrame } from "../../display-frame";
import type { DrawState, DrawingContext, VisualizerDrawer } from "../../preset-types";
import { GlowLayer } from "../toolkit/glow-layer";
import { lerp } from "../toolkit/lerp";
import { PaintedPicture } from "../toolkit/painted-picture";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";
import { chooseWindowStart, windowLength } from "./waveform-trigger";

export const maxPoints = 1024;
const maxSamples = 4096;
const levelTau = 1.5;
const flattenTau = 0.08;
const echoTau = 0.09;
const flatDistance = 0.5;
const pictureHeader = 9;

export function createWaveformDrawer(): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const fader = new PresenceFader();
  /** The last window shown, and its length (0 when none). */
  const previous = new Float32Array(maxSamples);
  let previousLength = 0;
  /** The points as offsets from the middle line, in CSS pixels (down is positive). */
  const points = new Float32Array(maxPoints);
  const echo = new Float32Array(maxPoints);
  let pointCount = 0;
  let echoCount = 0;
  let level = 0;
  /** A wave is on screen, live or flattening. */
  let shown = false;
  let playing = false;

  function readWave(samples: Float32Array, dt: number, amplitudeSetting: number): void {
    const length = Math.min(maxSamples, windowLength(samples.length));
    const start = chooseWindowStart(samples, length, previousLength === length ? previous : null);
    let peak = 0;
    for (let k = 0; k < length; k++) {
      const sample = samples[start + k] as number;
      previous[k] = sample;
      peak = Math.max(peak, Math.abs(sample));
    }
    previousLength = length;
    level = peak >= level ? peak : level + (peak - level) * (1 - Math.exp(-Math.max(0, dt) / levelTau));
    const gain = Math.max(1, Math.min(3, 0.8 / Math.max(0.05, level)));
    const amplitude = (height / 2) * 0.9 * (amplitudeSetting / 100) * gain;
    const count = Math.max(2, Math.min(maxPoints, length, Math.floor(width / 2)));
    for (let j = 0; j < count; j++) {
      const from = Math.floor((j * length) / count);
      const to = Math.max(from + 1, Math.floor(((j + 1) * length) / count));
      let sum = 0;
      for (let k = from; k < to; k++) sum += samples[start + k] as number;
      points[j] = -Math.min(1, Math.max(-1, sum / (to - from))) * amplitude;
    }
    pointCount = count;
    shown = true;
  }

  function flatten(dt: number, instant: boolean): void {
    const k = instant ? 1 : 1 - Math.exp(-Math.max(0, dt) / flattenTau);
    let flat = true;
    for (let j = 0; j < pointCount; j++) {
      const offset = (points[j] as number) * (1 - k);
      points[j] = offset;
      if (Math.abs(offset) > flatDistance) flat = false;
    }
    if (flat) middleLine();
  }

  function middleLine(): void {
    shown = false;
    pointCount = 2;
    points[0] = 0;
    points[1] = 0;
  }

  // What the next paint draws, worked out by `step`: the header below, then the line's offsets
  // and the echo's as drawn. A drawn offset follows its point only once the point has moved a
  // device pixel or more from it, and then lands on the pixel grid, so a steady tone (whose
  // samples wander by a fraction of a sample from block to block) draws the same picture frame
  // after frame. `kept` holds what the canvas shows, so such a frame is left out.
  const kept = new PaintedPicture(pictureHeader + 2 * maxPoints);
  const picture = kept.picture;
  let pictureLength = 0;
  let primary = "";
  let foreground = "";
  /** The offsets drawn last, of the line and of the echo, and how many (-1: none yet). */
  const drawnPoints = new Float64Array(maxPoints);
  const drawnEcho = new Float64Array(maxPoints);
  let drawnPointCount = -1;
  let drawnEchoCount = -1;

  const snap = (value: number) => Math.round(value * scale) / scale;

  /** Moves the drawn offsets that are a device pixel or more from their values; answers the count. */
  function follow(drawn: Float64Array, drawnCount: number, values: Float32Array, count: number): number {
    const reach = 1 / scale;
    for (let j = 0; j < count; j++) {
      const value = values[j] as number;
      if (drawnCount !== count || !(Math.abs(value - (drawn[j] as number)) < reach)) drawn[j] = snap(value);
    }
    return count;
  }

  function step(frame: DisplayFrame, dt: number, state: DrawState): boolean {
    playing = state.active;
    const lineWidth = numberSetting(state.settings.width, 2);
    const glowOn = toggleSetting(state.settings.glow, true) && !state.lite;
    const beat = state.active && !state.reducedMotion ? frame.beat : 0;
    const presence = fader.update(state.active, dt, state.reducedMotion);
    if (state.active && frame.hasWaveform && frame.waveform.length > 1) {
      readWave(frame.waveform, dt, numberSetting(state.settings.amplitude, 100));
    } else if (shown) flatten(dt, state.reducedMotion);
    else middleLine();

    if (echoCount !== pointCount) {
      for (let j = 0; j < pointCount; j++) echo[j] = points[j] as number;
      echoCount = pointCount;
    } else {
      const k = 1 - Math.exp(-Math.max(0, dt) / echoTau);
      for (let j = 0; j < pointCount; j++) echo[j] = (echo[j] as number) + ((points[j] as number) - (echo[j] as number)) * k;
    }
    if (context === null) return false;
    drawnPointCount = follow(drawnPoints, drawnPointCount, points, pointCount);
    drawnEchoCount = follow(drawnEcho, drawnEchoCount, echo, echoCount);
    primary = state.colors.primary;
    foreground = state.colors.foreground;
    picture[0] = shown && !state.lite ? 0.28 * presence : -1;
    picture[1] = lineWidth;
    picture[2] = glowOn ? Math.min(1, lerp(0.1, 0.2, presence) + 0.25 * beat) : -1;
    picture[3] = lerp(0.35, 0.95, presence);
    picture[4] = lineWidth * (1 + 0.8 * beat);
    picture[5] = shown ? 0.85 * presence : -1;
    picture[6] = !state.lite && GlowLayer.fits(width, height, scale) ? (0.1 + 0.1 * beat) * presence : -1;
    picture[7] = pointCount;
    picture[8] = echoCount;
    for (let j = 0; j < pointCount; j++) picture[pictureHeader + j] = drawnPoints[j] as number;
    for (let j = 0; j < echoCount; j++) picture[pictureHeader + pointCount + j] = drawnEcho[j] as number;
    pictureLength = pictureHeader + pointCount + echoCount;
    return !kept.isPainted(pictureLength, primary, foreground);
  }

  /**
   * A trace's points as drawn (x then y of each), laid out before they are stroked: handed to the
   * canvas from a typed array in a loop of their own, the numbers are not boxed one by one (the
   * visualizer benchmark's allocation per frame shows it).
   */
  const coordinates = new Float64Array(2 * maxPoints);

  /** Traces the `count` drawn offsets that start at `from` in the picture. */
  function trace(ctx: CanvasRenderingContext2D, from: number, count: number): void {
    const middle = height / 2;
    for (let j = 0; j < count; j++) {
      coordinates[2 * j] = (j / (count - 1)) * width;
      coordinates[2 * j + 1] = middle + (picture[from + j] as number);
    }
    ctx.beginPath();
    if (count === 0) return;
    ctx.moveTo(coordinates[0] as number, coordinates[1] as number);
    for (let at = 2; at < 2 * count; at += 2) ctx.lineTo(coordinates[at] as number, coordinates[at + 1] as number);
  }

  function paint(): void {
    if (context === null) return;
    const ctx = context;
    const echoAlpha = picture[0] as number;
    const lineWidth = picture[1] as number;
    const glowAlpha = picture[2] as number;
    const coreAlpha = picture[5] as number;
    const fillAlpha = picture[6] as number;
    const count = picture[7] as number;
    ctx.lineJoin = "round";
    ctx.lineCap = "round";
    ctx.strokeStyle = primary;

    if (echoAlpha >= 0) {
      ctx.globalAlpha = echoAlpha;
      ctx.lineWidth = lineWidth;
      trace(ctx, pictureHeader + count, picture[8] as number);
      ctx.stroke();
    }
    trace(ctx, pictureHeader, count);
    if (glowAlpha >= 0) {
      ctx.globalAlpha = glowAlpha;
      ctx.lineWidth = lineWidth * 5;
      ctx.stroke();
    }
    ctx.globalAlpha = picture[3] as number;
    ctx.lineWidth = picture[4] as number;
    ctx.stroke();
    if (coreAlpha >= 0) {
      ctx.globalAlpha = coreAlpha;
      ctx.strokeStyle = foreground;
      ctx.lineWidth = Math.max(1, 0.4 * lineWidth);
      ctx.stroke();
    }
    if (fillAlpha >= 0) {
      ctx.lineTo(width, height / 2);
      ctx.lineTo(0, height / 2);
      ctx.closePath();
      ctx.globalAlpha = fillAlpha;
      ctx.fillStyle = primary;
      ctx.fill();
    }
    ctx.globalAlpha = 1;
    kept.remember(pictureLength, primary, foreground);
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
      echoCount = 0;
      drawnPointCount = -1;
      drawnEchoCount = -1;
      kept.forget();
      middleLine();
    },
    step,
    paint,
    render: (frame, dt, state) => {
      step(frame, dt, state);
      paint();
    },
    settled: () => playing || (!shown && fader.settled),
    dispose: () => {
      fader.reset();
      previousLength = 0;
      level = 0;
      echoCount = 0;
      drawnPointCount = -1;
      drawnEchoCount = -1;
      kept.forget();
      middleLine();
    },
  };
}
