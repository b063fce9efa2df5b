// The default style: a row of bars, one per band group, over a gradient towards the foreground
// colour at the top, with falling peak caps and a soft glow. When playback stops the bars sink
// to rest at 0.03 of the height and the caps land, and the drawer reports that it has settled.
import type { DisplayFrame } from "../../display-frame";
import type { DrawState, DrawingContext, VisualizerDrawer } from "../../preset-types";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PaintedPicture } from "../toolkit/painted-picture";
import { PeakCaps } from "../toolkit/peak-caps";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";
import { maxBars, spectrumBarCount, spectrumBarGroup, spectrumGroupCount } from "./spectrum-bars-layout";

const capHeight = 3;
const pictureHeader = 9;

export function createSpectrumBarsDrawer(): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const values = new GroupValues(maxBars);
  const groups = values.values;
  const caps = new PeakCaps(maxBars);
  const fader = new PresenceFader();
  const glow = new GlowLayer();
  const tops = new Float32Array(maxBars);
  const capTops = new Float64Array(maxBars);
  let playing = false;
  // The gradient and what it was made for.
  let gradient: CanvasGradient | null = null;
  let gradientPrimary = "";
  let gradientForeground = "";
  let gradientZone = Number.NaN;

  const snap = (value: number) => Math.round(value * scale) / scale;

  function barsPath(target: CanvasRenderingContext2D, bars: number, slot: number, barWidth: number, rounded: boolean, zone: number, part: "solid" | "gradient"): void {
    const radius = Math.min(4, barWidth / 2);
    target.beginPath();
    for (let i = 0; i < bars; i++) {
      const left = snap(i * slot);
      const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
      const top = tops[i] as number;
      if (part === "solid") {
        const y = Math.max(top, zone);
        if (y >= height) continue;
        if (rounded) {
          const topRadius = top >= zone ? radius : 0;
          target.roundRect(left, y, right - left, height - y, [topRadius, topRadius, radius, radius]);
        } else target.rect(left, y, right - left, height - y);
      } else {
        if (top >= zone) continue;
        if (rounded) target.roundRect(left, top, right - left, zone - top, [radius, radius, 0, 0]);
        else target.rect(left, top, right - left, zone - top);
      }
    }
  }

  // What the next paint draws, worked out by `step`: the layout, the glow's and the caps'
  // opacity (-1 when not drawn), then each bar's top and cap top. `kept` holds what the
  // canvas shows, so a frame that would draw the same is left out.
  const kept = new PaintedPicture(pictureHeader + 2 * maxBars);
  const picture = kept.picture;
  let pictureLength = 0;
  let primary = "";
  let foreground = "";

  function step(frame: DisplayFrame, dt: number, state: DrawState): boolean {
    playing = state.active;
    if (context === null) return false;
    const gap = numberSetting(state.settings.gap, 30);
    const rounded = toggleSetting(state.settings.rounded, false) && typeof context.roundRect === "function";
    const mirror = toggleSetting(state.settings.mirror, false);
    const showCaps = toggleSetting(state.settings.caps, true);
    const showGlow = toggleSetting(state.settings.glow, true);
    const beat = state.active && !state.reducedMotion ? frame.beat : 0;
    const presence = fader.update(state.active, dt, state.reducedMotion);
    const bars = spectrumBarCount(width, frame.bands.length);
    const slot = width / bars;
    const barWidth = Math.max(1, slot - (slot * gap) / 100);
    const count = spectrumGroupCount(bars, mirror);
    values.update(frame.bands, dt, state.active, state.reducedMotion, count, showCaps ? caps : null);
    const moving = values.moving;
    const capsShown = showCaps && moving;
    if (!capsShown) caps.reset();

    let highest = height;
    for (let i = 0; i < bars; i++) {
      const group = spectrumBarGroup(i, bars, mirror);
      const value = Math.min(1, (groups[group] as number) * (1 + beat * 0.1 * (1 - group / count)));
      const top = snap(height - Math.max(2, value * height));
      tops[i] = top;
      highest = Math.min(highest, top);
    }
    const capsOpacity = capsShown && presence > 0 ? 0.95 * presence : -1;
    if (capsOpacity >= 0) {
      for (let i = 0; i < bars; i++) {
        const group = spectrumBarGroup(i, bars, mirror);
        capTops[i] = Math.max(0, snap(height - (caps.level[group] as number) * height - 2));
      }
    }
    primary = state.colors.primary;
    foreground = state.colors.foreground;
    picture[0] = bars;
    picture[1] = slot;
    picture[2] = barWidth;
    picture[3] = rounded ? 1 : 0;
    picture[4] = snap(0.25 * height);
    picture[5] = highest;
    picture[6] = showGlow && !state.lite && moving ? (0.4 + beat * 0.35) * presence : -1;
    picture[7] = lerp(0.3, 0.92, presence);
    picture[8] = capsOpacity;
    // Element by element: no view is made per frame.
    for (let i = 0; i < bars; i++) picture[pictureHeader + i] = tops[i] as number;
    if (capsOpacity >= 0) for (let i = 0; i < bars; i++) picture[pictureHeader + bars + i] = capTops[i] as number;
    pictureLength = pictureHeader + (capsOpacity >= 0 ? 2 * bars : bars);
    return !kept.isPainted(pictureLength, primary, foreground);
  }

  function paint(): void {
    if (context === null) return;
    const ctx = context;
    const bars = picture[0] as number;
    const slot = picture[1] as number;
    const barWidth = picture[2] as number;
    const rounded = picture[3] === 1;
    const zone = picture[4] as number;
    const highest = picture[5] as number;
    const glowOpacity = picture[6] as number;
    const capsOpacity = picture[8] as number;

    if (glowOpacity >= 0) {
      const layer = glowOpacity > 0.01 ? glow.begin(width, height, scale) : null;
      if (layer !== null) {
        layer.fillStyle = primary;
        for (let i = 0; i < bars; i++) {
          const left = i * slot;
          layer.fillRect(left, tops[i] as number, barWidth, height - (tops[i] as number));
        }
        const glowTop = highest - 18;
        glow.paint(ctx, 0, glowTop, width, height - glowTop, glowOpacity);
      }
    }

    ctx.globalAlpha = picture[7] as number;
    ctx.fillStyle = primary;
    barsPath(ctx, bars, slot, barWidth, rounded, zone, "solid");
    ctx.fill();
    if (highest < zone) {
      if (gradient === null || primary !== gradientPrimary || foreground !== gradientForeground || zone !== gradientZone) {
        gradient = ctx.createLinearGradient(0, zone, 0, 0);
        gradient.addColorStop(0, primary);
        gradient.addColorStop(1, foreground);
        gradientPrimary = primary;
        gradientForeground = foreground;
        gradientZone = zone;
      }
      ctx.fillStyle = gradient;
      barsPath(ctx, bars, slot, barWidth, rounded, zone, "gradient");
      ctx.fill();
    }

    if (capsOpacity >= 0) {
      ctx.globalAlpha = capsOpacity;
      ctx.fillStyle = foreground;
      ctx.beginPath();
      for (let i = 0; i < bars; i++) {
        const capTop = capTops[i] as number;
        if ((tops[i] as number) - capTop < capHeight) continue;
        const left = snap(i * slot);
        const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
        ctx.rect(left, capTop, right - left, capHeight);
      }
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
      gradient = null;
      kept.forget();
    },
    step,
    paint,
    render: (frame, dt, state) => {
      step(frame, dt, state);
      paint();
    },
    settled: () => playing || (!values.moving && fader.settled),
    dispose: () => {
      glow.dispose();
      caps.reset();
      fader.reset();
      values.reset();
    },
  };
}
