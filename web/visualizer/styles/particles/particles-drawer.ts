// Sparks that rise from the bottom edge: a burst on each beat and a trickle with the loudness,
// over a low glow that swells with the bass. Sparks in flight finish their flight after
// playback stops; the drawer settles once none is left.
import type { DisplayFrame } from "../../display-frame";
import type { DrawState, DrawingContext, VisualizerDrawer } from "../../preset-types";
import { BandShaper } from "../toolkit/band-shaper";
import { GlowLayer } from "../toolkit/glow-layer";
import { PaintedPicture } from "../toolkit/painted-picture";
import { numberSetting } from "../toolkit/setting-readers";
import { ParticlePool, poolSize, type RandomSource } from "./particle-pool";

const streakSeconds = 0.035;
const glowSteps = 12;
const pictureHeader = 3;
const streakFields = 5;
/** How far, in device pixels, a spark may be from its drawn place before the picture follows it. */
export const defaultSparkReach = 1;

/** The spawn limit: `count` within 1..400, 60 % of it (at least 1) in lite mode. */
export function particleLimit(count: number, lite: boolean): number {
  const limit = Math.round(Math.min(poolSize, Math.max(1, count)));
  return lite ? Math.max(1, Math.round(limit * 0.6)) : limit;
}

// 0 for a free slot, then hot, warm and cool: the order they are stroked in.
const hot = 1;
const warm = 2;
const cool = 3;

function streakKind(life: number, heat: number): number {
  if (life <= 0) return 0;
  if (life * (0.55 + 0.6 * heat) > 0.8) return hot;
  return life > 0.3 ? warm : cool;
}

/**
 * `reach` is how far (device pixels) a spark may move from its drawn place before the drawn
 * picture takes every spark's place again; 0 takes them every frame. In the player bar most
 * sparks move under a pixel a frame, so many frames would draw the picture the canvas shows and
 * are left out.
 */
export function createParticlesDrawer(random: RandomSource = Math.random, reach = defaultSparkReach): VisualizerDrawer {
  let context: CanvasRenderingContext2D | null = null;
  let width = 1;
  let height = 1;
  let scale = 1;
  const pool = new ParticlePool(random);
  const shaper = new BandShaper();
  const glow = new GlowLayer();
  let lastBeatCount: number | null = null;
  let trickle = 0;

  // The sparks as drawn, slot by slot: the streak's kind (0 for none), its head and its tail.
  // They take the sparks' places all at once, when a spark has come `reach` from its drawn place
  // or a spark was born, died or changed kind.
  const drawnKind = new Uint8Array(poolSize);
  const drawnHead = new Float64Array(2 * poolSize);
  const drawnTail = new Float64Array(2 * poolSize);
  let drawnValid = false;
  let drawnGlowHeight = -1;
  let drawnGlowOpacity = -1;

  // What the next paint draws, worked out by `step`: the glow's opacity (-1 when none) and
  // height, the streak count, then each streak's kind, head and tail. `kept` holds what the
  // canvas shows, so a frame that would draw the same is left out.
  const kept = new PaintedPicture(pictureHeader + streakFields * poolSize);
  const picture = kept.picture;
  let pictureLength = pictureHeader;
  let primary = "";
  let foreground = "";
  let border = "";

  function advance(frame: DisplayFrame, dt: number, state: DrawState): void {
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
  }

  /** Whether a spark was born, died, changed kind or came `reach` from its drawn place. */
  function sparksMoved(): boolean {
    if (!drawnValid) return true;
    const distance = reach / scale;
    for (let i = 0; i < poolSize; i++) {
      const kind = streakKind(pool.life[i] as number, pool.heat[i] as number);
      if (kind !== drawnKind[i]) return true;
      if (kind === 0) continue;
      const x = pool.x[i] as number;
      const y = pool.y[i] as number;
      const tailX = x - (pool.vx[i] as number) * streakSeconds;
      const tailY = y - (pool.vy[i] as number) * streakSeconds;
      if (
        !(Math.abs(x - (drawnHead[2 * i] as number)) < distance) ||
        !(Math.abs(y - (drawnHead[2 * i + 1] as number)) < distance) ||
        !(Math.abs(tailX - (drawnTail[2 * i] as number)) < distance) ||
        !(Math.abs(tailY - (drawnTail[2 * i + 1] as number)) < distance)
      )
        return true;
    }
    return false;
  }

  function takeSparks(): void {
    for (let i = 0; i < poolSize; i++) {
      const kind = streakKind(pool.life[i] as number, pool.heat[i] as number);
      drawnKind[i] = kind;
      if (kind === 0) continue;
      const x = pool.x[i] as number;
      const y = pool.y[i] as number;
      drawnHead[2 * i] = x;
      drawnHead[2 * i + 1] = y;
      drawnTail[2 * i] = x - (pool.vx[i] as number) * streakSeconds;
      drawnTail[2 * i + 1] = y - (pool.vy[i] as number) * streakSeconds;
    }
    drawnValid = true;
  }

  function step(frame: DisplayFrame, dt: number, state: DrawState): boolean {
    advance(frame, Math.min(0.1, Math.max(0, dt)), state);
    if (context === null) return false;
    if (sparksMoved()) takeSparks();
    // The glow as drawn: its height follows once it is the reach from the drawn one (drawn at a
    // sixth of the size and stretched, its top is a soft ramp), its opacity once it is a 255th
    // of the reach from it (under a colour level of the glow).
    if (state.active && !state.lite && !state.reducedMotion && GlowLayer.fits(width, height, scale)) {
      const glowHeight = height * (0.12 + 0.3 * shaper.bass);
      const opacity = 0.3 + 0.4 * frame.beat;
      if (drawnGlowOpacity < 0 || !(Math.abs(glowHeight - drawnGlowHeight) < reach / scale)) drawnGlowHeight = glowHeight;
      if (drawnGlowOpacity < 0 || !(Math.abs(opacity - drawnGlowOpacity) < reach / 255)) drawnGlowOpacity = opacity;
    } else drawnGlowOpacity = -1;
    primary = state.colors.primary;
    foreground = state.colors.foreground;
    border = state.colors.border;
    picture[0] = drawnGlowOpacity;
    picture[1] = drawnGlowOpacity < 0 ? 0 : drawnGlowHeight;
    let at = pictureHeader;
    for (let i = 0; i < poolSize; i++) {
      const kind = drawnKind[i] as number;
      if (kind === 0) continue;
      picture[at] = kind;
      picture[at + 1] = drawnHead[2 * i] as number;
      picture[at + 2] = drawnHead[2 * i + 1] as number;
      picture[at + 3] = drawnTail[2 * i] as number;
      picture[at + 4] = drawnTail[2 * i + 1] as number;
      at += streakFields;
    }
    picture[2] = (at - pictureHeader) / streakFields;
    pictureLength = at;
    return !kept.isPainted(pictureLength, primary, foreground, border);
  }

  function streaks(ctx: CanvasRenderingContext2D, kind: number): void {
    ctx.beginPath();
    for (let at = pictureHeader; at < pictureLength; at += streakFields) {
      if (picture[at] !== kind) continue;
      ctx.moveTo(picture[at + 1] as number, picture[at + 2] as number);
      ctx.lineTo(picture[at + 3] as number, picture[at + 4] as number);
    }
    ctx.stroke();
  }

  function paint(): void {
    if (context === null) return;
    const ctx = context;
    const glowOpacity = picture[0] as number;
    if (glowOpacity >= 0) {
      const layer = glow.begin(width, height, scale);
      if (layer !== null) {
        const glowHeight = picture[1] as number;
        layer.fillStyle = primary;
        layer.globalAlpha = 0.16;
        for (let k = 1; k <= glowSteps; k++) {
          const h = (k / glowSteps) * glowHeight;
          layer.fillRect(0, height - h, width, h);
        }
        layer.globalAlpha = 1;
        glow.paint(ctx, 0, height - glowHeight - 18, width, glowHeight + 18, glowOpacity);
      }
    }
    kept.remember(pictureLength, primary, foreground, border);
    if (picture[2] === 0) return;
    ctx.lineCap = "round";
    ctx.globalAlpha = 1;
    ctx.strokeStyle = foreground;
    ctx.lineWidth = 2.6;
    streaks(ctx, hot);
    ctx.strokeStyle = primary;
    ctx.lineWidth = 2.2;
    streaks(ctx, warm);
    ctx.globalAlpha = 0.7;
    ctx.strokeStyle = border;
    ctx.lineWidth = 1.6;
    streaks(ctx, cool);
    ctx.globalAlpha = 1;
  }

  return {
    init: (drawingContext: DrawingContext) => {
      context = "getImageData" in drawingContext ? drawingContext : null;
      drawnValid = false;
      kept.forget();
    },
    resize: (w, h, s) => {
      width = w;
      height = h;
      scale = s;
      drawnValid = false;
      drawnGlowOpacity = -1;
      kept.forget();
    },
    step,
    paint,
    render: (frame, dt, state) => {
      step(frame, dt, state);
      paint();
    },
    settled: () => pool.alive === 0,
    dispose: () => {
      glow.dispose();
      pool.reset();
      shaper.reset();
      lastBeatCount = null;
      trickle = 0;
      drawnValid = false;
      drawnGlowOpacity = -1;
      kept.forget();
    },
  };
}
