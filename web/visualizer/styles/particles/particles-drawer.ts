// Sparks that rise from the bottom edge: a burst on each beat and a trickle with the loudness,
// over a low glow that swells with the bass. Sparks in flight finish their flight after
// playback stops; the drawer settles once none is left.
import type { DrawingContext, VisualizerDrawer } from "../../preset-types";
import { BandShaper } from "../toolkit/band-shaper";
import { GlowLayer } from "../toolkit/glow-layer";
import { numberSetting } from "../toolkit/setting-readers";
import { ParticlePool, poolSize, type RandomSource } from "./particle-pool";

const streakSeconds = 0.035;
const glowSteps = 12;

/** The spawn limit: `count` within 1..400, 60 % of it (at least 1) in lite mode. */
export function particleLimit(count: number, lite: boolean): number {
  const limit = Math.round(Math.min(poolSize, Math.max(1, count)));
  return lite ? Math.max(1, Math.round(limit * 0.6)) : limit;
}

type StreakKind = "hot" | "warm" | "cool";

function streakKind(life: number, heat: number): StreakKind {
  if (life * (0.55 + 0.6 * heat) > 0.8) return "hot";
  return life > 0.3 ? "warm" : "cool";
}

export function createParticlesDrawer(random: RandomSource = Math.random): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const pool = new ParticlePool(random);
  const shaper = new BandShaper();
  const glow = new GlowLayer();
  let lastBeatCount: number | null = null;
  let trickle = 0;

  function streaks(ctx: CanvasRenderingContext2D, kind: StreakKind): void {
    ctx.beginPath();
    for (let i = 0; i < poolSize; i++) {
      const life = pool.life[i] as number;
      if (life <= 0 || streakKind(life, pool.heat[i] as number) !== kind) continue;
      const x = pool.x[i] as number;
      const y = pool.y[i] as number;
      ctx.moveTo(x, y);
      ctx.lineTo(x - (pool.vx[i] as number) * streakSeconds, y - (pool.vy[i] as number) * streakSeconds);
    }
    ctx.stroke();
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
    render: (frame, dtSeconds, state) => {
      const dt = Math.min(0.1, Math.max(0, dtSeconds));
      const limit = particleLimit(numberSetting(state.settings.count, 150), state.lite);
      const halved = state.reducedMotion;
      const newBeat = lastBeatCount !== null && frame.beatCount !== lastBeatCount;
      lastBeatCount = frame.beatCount;
      shaper.shape(frame.bands, dt, state.active);
      pool.step(dt, height);
      if (state.active) {
        if (newBeat) {
          const burst = 10 + Math.floor(frame.peak * 16);
          const spawned = halved ? Math.floor(burst / 2) : burst;
          for (let n = 0; n < spawned; n++) pool.spawn(limit, frame.peak, width, height, halved);
        }
        trickle += dt * frame.rms * 26 * (halved ? 0.5 : 1);
        while (trickle >= 1) {
          pool.spawn(limit, frame.rms, width, height, halved);
          trickle -= 1;
        }
      } else trickle = 0;
      if (context === null) return;
      const ctx = context;
      const { primary, foreground, border } = state.colors;

      if (state.active && !state.lite && !state.reducedMotion) {
        const layer = glow.begin(width, height, scale);
        if (layer !== null) {
          const glowHeight = height * (0.12 + 0.3 * shaper.bass);
          layer.fillStyle = primary;
          layer.globalAlpha = 0.16;
          for (let k = 1; k <= glowSteps; k++) {
            const h = (k / glowSteps) * glowHeight;
            layer.fillRect(0, height - h, width, h);
          }
          layer.globalAlpha = 1;
          glow.paint(ctx, 0, height - glowHeight - 18, width, glowHeight + 18, 0.3 + 0.4 * frame.beat);
        }
      }

      if (pool.alive === 0) return;
      ctx.lineCap = "round";
      ctx.globalAlpha = 1;
      ctx.strokeStyle = foreground;
      ctx.lineWidth = 2.6;
      streaks(ctx, "hot");
      ctx.strokeStyle = primary;
      ctx.lineWidth = 2.2;
      streaks(ctx, "warm");
      ctx.globalAlpha = 0.7;
      ctx.strokeStyle = border;
      ctx.lineWidth = 1.6;
      streaks(ctx, "cool");
      ctx.globalAlpha = 1;
    },
    settled: () => pool.alive === 0,
    dispose: () => {
      glow.dispose();
      pool.reset();
      shaper.reset();
      lastBeatCount = null;
      trickle = 0;
    },
  };
}
