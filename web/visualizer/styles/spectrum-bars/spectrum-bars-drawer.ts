// The default style: a row of bars, one per band group, over a gradient towards the foreground
// colour at the top, with falling peak caps and a soft glow. When playback stops the bars sink
// to rest at 0.03 of the height and the caps land, and the drawer reports that it has settled.
import type { DrawingContext, VisualizerDrawer } from "../../preset-types";
import { GlowLayer } from "../toolkit/glow-layer";
import { GroupValues } from "../toolkit/group-values";
import { lerp } from "../toolkit/lerp";
import { PeakCaps } from "../toolkit/peak-caps";
import { PresenceFader } from "../toolkit/presence-fader";
import { numberSetting, toggleSetting } from "../toolkit/setting-readers";
import { maxBars, spectrumBarCount, spectrumBarGroup, spectrumGroupCount } from "./spectrum-bars-layout";

const capHeight = 3;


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
      const rounded = toggleSetting(state.settings.rounded, false) && typeof ctx.roundRect === "function";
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
      const zone = snap(0.25 * height);
      const { primary, foreground } = state.colors;

      if (showGlow && !state.lite && moving) {
        const opacity = (0.4 + beat * 0.35) * presence;
        const layer = opacity > 0.01 ? glow.begin(width, height, scale) : null;
        if (layer !== null) {
          layer.fillStyle = primary;
          for (let i = 0; i < bars; i++) {
            const left = i * slot;
            layer.fillRect(left, tops[i] as number, barWidth, height - (tops[i] as number));
          }
          const glowTop = highest - 18;
          glow.paint(ctx, 0, glowTop, width, height - glowTop, opacity);
        }
      }

      ctx.globalAlpha = lerp(0.3, 0.92, presence);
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

      if (capsShown && presence > 0) {
        ctx.globalAlpha = 0.95 * presence;
        ctx.fillStyle = foreground;
        ctx.beginPath();
        for (let i = 0; i < bars; i++) {
          const group = spectrumBarGroup(i, bars, mirror);
          const capTop = Math.max(0, snap(height - (caps.level[group] as number) * height - 2));
          if ((tops[i] as number) - capTop < capHeight) continue;
          const left = snap(i * slot);
          const right = Math.max(left + 1 / scale, snap(i * slot + barWidth));
          ctx.rect(left, capTop, right - left, capHeight);
        }
        ctx.fill();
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
