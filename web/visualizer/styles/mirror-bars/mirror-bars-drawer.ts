// Bars that grow both ways from the middle line, one band group per bar, solid in the middle
// half and shading to the foreground colour towards the edges, with double peak caps and an
// optional centre line.
import type { DisplayFrame } from "../../display-frame";
import type { DrawState, DrawingContext, VisualizerDrawer } from "../../preset-types";
import { maxBars, spectrumBarCount } from "../spectrum-bars/spectrum-bars-layout";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PaintedPicture } from "../toolkit/painted-picture";
import { PeakCaps } from "../toolkit/peak-caps";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";

const capHeight = 3;
const bandLimit = 48;
const pictureHeader = 10;

export function createMirrorBarsDrawer(): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const values = new GroupValues(maxBars);
  const caps = new PeakCaps(maxBars);
  const fader = new PresenceFader();
  const glow = new GlowLayer();
  const halves = new Float32Array(maxBars);
  let playing = false;
  // The gradient and what it was made for.
  let gradient: CanvasGradient | null = null;
  let gradientPrimary = "";
  let gradientForeground = "";
  let gradientHeight = Number.NaN;

  const snap = (value: number) => Math.round(value * scale) / scale;

  // What the next paint draws, worked out by `step`: the layout, the opacities (-1 when a part
  // is not drawn), then each bar's snapped top and bottom and its caps' tops (-1 when not drawn).
  // `kept` holds what the canvas shows, so a frame that would draw the same is left out.
  const kept = new PaintedPicture(pictureHeader + 4 * maxBars);
  const picture = kept.picture;
  let primary = "";
  let foreground = "";

  function step(frame: DisplayFrame, dt: number, state: DrawState): boolean {
    playing = state.active;
    if (context === null) return false;
    const gap = numberSetting(state.settings.gap, 30);
    const showLine = toggleSetting(state.settings.line, true);
    const showGlow = toggleSetting(state.settings.glow, true);
    const beat = state.active && !state.reducedMotion ? frame.beat : 0;
    const presence = fader.update(state.active, dt, state.reducedMotion);
    const bars = spectrumBarCount(width, bandLimit);
    const slot = width / bars;
    const barWidth = Math.max(1, slot - (slot * gap) / 100);
    values.update(frame.bands, dt, state.active, state.reducedMotion, bars, caps);
    const moving = values.moving;
    if (!moving) caps.reset();
    const middle = height / 2;

    let largest = 0;
    for (let i = 0; i < bars; i++) {
      const value = Math.min(1, (values.values[i] as number) * (1 + beat * 0.1 * (1 - i / bars)));
      const half = Math.max(1, value * middle);
      halves[i] = half;
      largest = Math.max(largest, half);
    }
    const glowOpacity = showGlow && !state.lite && moving ? (0.4 + beat * 0.35) * presence : -1;
    const capsOpacity = moving && presence > 0 ? 0.95 * presence : -1;
    primary = state.colors.primary;
    foreground = state.colors.foreground;
    picture[0] = bars;
    picture[1] = slot;
    picture[2] = barWidth;
    picture[3] = snap(0.25 * height);
    picture[4] = snap(0.75 * height);
    picture[5] = glowOpacity > 0.01 ? glowOpacity : -1;
    picture[6] = snap(largest);
    picture[7] = lerp(0.3, 0.92, presence);
    picture[8] = capsOpacity;
    picture[9] = showLine ? lerp(0.25, 0.5, presence) : -1;
    for (let i = 0; i < bars; i++) {
      const half = halves[i] as number;
      const at = pictureHeader + 4 * i;
      picture[at] = snap(middle - half);
      picture[at + 1] = snap(middle + half);
      const cap = (caps.level[i] as number) * middle;
      const capShown = capsOpacity >= 0 && cap - half >= capHeight;
      picture[at + 2] = capShown ? Math.max(0, snap(middle - cap - 1)) : -1;
      picture[at + 3] = capShown ? Math.min(height - capHeight, snap(middle + cap - 2)) : -1;
    }
    return !kept.isPainted(pictureHeader + 4 * bars, primary, foreground);
  }

  function paint(): void {
    if (context === null) return;
    const ctx = context;
    const bars = picture[0] as number;
    const slot = picture[1] as number;
    const barWidth = picture[2] as number;
    const upperZone = picture[3] as number;
    const lowerZone = picture[4] as number;
    const glowOpacity = picture[5] as number;
    const capsOpacity = picture[8] as number;
    const lineAlpha = picture[9] as number;
    const middle = height / 2;

    if (glowOpacity >= 0) {
      const layer = glow.begin(width, height, scale);
      if (layer !== null) {
        layer.fillStyle = primary;
        for (let i = 0; i < bars; i++) {
          const at = pictureHeader + 4 * i;
          const top = picture[at] as number;
          layer.fillRect(i * slot, top, barWidth, (picture[at + 1] as number) - top);
        }
        const band = (picture[6] as number) + 18;
        glow.paint(ctx, 0, middle - band, width, 2 * band, glowOpacity);
      }
    }

    ctx.globalAlpha = picture[7] as number;
    ctx.fillStyle = primary;
    ctx.beginPath();
    let beyond = false;
    for (let i = 0; i < bars; i++) {
      const at = pictureHeader + 4 * i;
      const left = snap(i * slot);
      const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
      const top = picture[at] as number;
      const bottom = picture[at + 1] as number;
      const solidTop = Math.max(top, upperZone);
      const solidBottom = Math.min(bottom, lowerZone);
      if (solidBottom > solidTop) ctx.rect(left, solidTop, right - left, solidBottom - solidTop);
      if (top < upperZone || bottom > lowerZone) beyond = true;
    }
    ctx.fill();
    if (beyond) {
      if (gradient === null || primary !== gradientPrimary || foreground !== gradientForeground || height !== gradientHeight) {
        gradient = ctx.createLinearGradient(0, 0, 0, height);
        gradient.addColorStop(0, foreground);
        gradient.addColorStop(0.25, primary);
        gradient.addColorStop(0.75, primary);
        gradient.addColorStop(1, foreground);
        gradientPrimary = primary;
        gradientForeground = foreground;
        gradientHeight = height;
      }
      ctx.fillStyle = gradient;
      ctx.beginPath();
      for (let i = 0; i < bars; i++) {
        const at = pictureHeader + 4 * i;
        const left = snap(i * slot);
        const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
        const top = picture[at] as number;
        const bottom = picture[at + 1] as number;
        if (top < upperZone) ctx.rect(left, top, right - left, upperZone - top);
        if (bottom > lowerZone) ctx.rect(left, lowerZone, right - left, bottom - lowerZone);
      }
      ctx.fill();
    }

    if (capsOpacity >= 0) {
      ctx.globalAlpha = capsOpacity;
      ctx.fillStyle = foreground;
      ctx.beginPath();
      for (let i = 0; i < bars; i++) {
        const at = pictureHeader + 4 * i;
        const capTop = picture[at + 2] as number;
        if (capTop < 0) continue;
        const left = snap(i * slot);
        const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
        ctx.rect(left, capTop, right - left, capHeight);
        ctx.rect(left, picture[at + 3] as number, right - left, capHeight);
      }
      ctx.fill();
    }

    if (lineAlpha >= 0) {
      ctx.globalAlpha = lineAlpha;
      ctx.fillStyle = foreground;
      ctx.fillRect(0, snap(middle - 0.5), width, Math.max(1, 1 / scale));
    }
    ctx.globalAlpha = 1;
    kept.remember(pictureHeader + 4 * bars, primary, foreground);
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
      kept.forget();
      caps.reset();
      fader.reset();
      values.reset();
    },
  };
}
