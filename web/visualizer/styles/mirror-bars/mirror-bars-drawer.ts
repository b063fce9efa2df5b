// Bars that grow both ways from the middle line, one band group per bar, solid in the middle
// half and shading to the foreground colour towards the edges, with double peak caps and an
// optional centre line.
import type { DrawingContext, VisualizerDrawer } from "../../preset-types";
import { maxBars, spectrumBarCount } from "../spectrum-bars/spectrum-bars-layout";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PeakCaps } from "../toolkit/peak-caps";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";

const capHeight = 3;
const bandLimit = 48;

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

  return {
    init: (drawingContext: DrawingContext) => {
      context = "getImageData" in drawingContext ? drawingContext : null;
    },
    resize: (w, h, s) => {
      width = w;
      height = h;
      scale = s;
      gradient = null;
    },
    render: (frame, dt, state) => {
      playing = state.active;
      if (context === null) return;
      const ctx = context;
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
      const { primary, foreground } = state.colors;

      if (showGlow && !state.lite && moving) {
        const opacity = (0.4 + beat * 0.35) * presence;
        const layer = opacity > 0.01 ? glow.begin(width, height, scale) : null;
        if (layer !== null) {
          layer.fillStyle = primary;
          for (let i = 0; i < bars; i++) {
            const half = halves[i] as number;
            layer.fillRect(i * slot, middle - half, barWidth, 2 * half);
          }
          const band = largest + 18;
          glow.paint(ctx, 0, middle - band, width, 2 * band, opacity);
        }
      }

      const upperZone = snap(0.25 * height);
      const lowerZone = snap(0.75 * height);
      ctx.globalAlpha = lerp(0.3, 0.92, presence);
      ctx.fillStyle = primary;
      ctx.beginPath();
      let beyond = false;
      for (let i = 0; i < bars; i++) {
        const left = snap(i * slot);
        const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
        const top = snap(middle - (halves[i] as number));
        const bottom = snap(middle + (halves[i] as number));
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
          const left = snap(i * slot);
          const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
          const top = snap(middle - (halves[i] as number));
          const bottom = snap(middle + (halves[i] as number));
          if (top < upperZone) ctx.rect(left, top, right - left, upperZone - top);
          if (bottom > lowerZone) ctx.rect(left, lowerZone, right - left, bottom - lowerZone);
        }
        ctx.fill();
      }

      if (moving && presence > 0) {
        ctx.globalAlpha = 0.95 * presence;
        ctx.fillStyle = foreground;
        ctx.beginPath();
        for (let i = 0; i < bars; i++) {
          const cap = (caps.level[i] as number) * middle;
          if (cap - (halves[i] as number) < capHeight) continue;
          const left = snap(i * slot);
          const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
          ctx.rect(left, Math.max(0, snap(middle - cap - 1)), right - left, capHeight);
          ctx.rect(left, Math.min(height - capHeight, snap(middle + cap - 2)), right - left, capHeight);
        }
        ctx.fill();
      }

      if (showLine) {
        ctx.globalAlpha = lerp(0.25, 0.5, presence);
        ctx.fillStyle = foreground;
        ctx.fillRect(0, snap(middle - 0.5), width, Math.max(1, 1 / scale));
      }
      ctx.globalAlpha = 1;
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
