// Turns raw band levels into lively bar heights: the upper bands are tilted up a little, each
// band is measured against a slowly falling ceiling of its own and of the whole spectrum, and a
// change against the band's running average is made to stand out. Also gives the means of the
// bass, middle and treble ranges.
import { clamp01 } from "./lerp";

const restCeiling = 0.7;
const restBandCeiling = 0.6;
const ceilingTau = 5;
const bandCeilingTau = 4;
const averageTau = 2;
const jumpToUnprime = 0.2;

const decayFactor = (dt: number, tau: number) => 1 - Math.exp(-dt / tau);

export class BandShaper {
  average: Float32Array;
  bandCeiling: Float32Array;
  /** The shaped values of the last step. */
  output: Float32Array;
  private tilted: Float32Array;
  ceiling = restCeiling;
  primed = false;
  bass = 0;
  mid = 0;
  treble = 0;

  constructor(bandCount = 48) {
    this.average = new Float32Array(bandCount);
    this.bandCeiling = new Float32Array(bandCount).fill(restCeiling);
    this.output = new Float32Array(bandCount);
    this.tilted = new Float32Array(bandCount);
  }

  private fit(count: number): void {
    if (count === this.average.length) return;
    this.average = new Float32Array(count);
    this.bandCeiling = new Float32Array(count).fill(restCeiling);
    this.output = new Float32Array(count);
    this.tilted = new Float32Array(count);
    this.primed = false;
  }

  reset(): void {
    this.output.fill(0);
    this.primed = false;
    this.ceiling = restCeiling;
    this.bandCeiling.fill(restCeiling);
    this.bass = 0;
    this.mid = 0;
    this.treble = 0;
  }

  shape(bands: ArrayLike<number>, dtSeconds: number, active: boolean): Float32Array {
    const count = bands.length;
    this.fit(count);
    if (!active || count === 0) {
      this.reset();
      return this.output;
    }
    const dt = Math.min(0.1, Math.max(0, dtSeconds));
    let tiltedSum = 0;
    let averageSum = 0;
    let loudest = 0;
    for (let i = 0; i < count; i++) {
      const v = bands[i] as number;
      const p = count > 1 ? i / (count - 1) : 0;
      const tilted = v + 0.06 * p * Math.min(1, v / 0.25);
      this.tilted[i] = tilted;
      tiltedSum += tilted;
      averageSum += this.average[i] as number;
      loudest = Math.max(loudest, tilted);
    }
    if (this.primed && tiltedSum / count - averageSum / count > jumpToUnprime) this.primed = false;
    const decayedCeiling = this.ceiling + (restCeiling - this.ceiling) * decayFactor(dt, ceilingTau);
    this.ceiling = Math.max(restCeiling, loudest, decayedCeiling);
    const bandDecay = decayFactor(dt, bandCeilingTau);
    const averageStep = decayFactor(dt, averageTau);
    for (let i = 0; i < count; i++) {
      const v = this.tilted[i] as number;
      if (!this.primed) this.average[i] = v;
      const own = this.bandCeiling[i] as number;
      const bandCeiling = Math.max(restBandCeiling, v, own + (restBandCeiling - own) * bandDecay);
      this.bandCeiling[i] = bandCeiling;
      const level = 0.3 * this.ceiling + 0.7 * bandCeiling;
      const u = clamp01((v - (level - 0.45)) / 0.45);
      const average = this.average[i] as number;
      this.output[i] = clamp01(u ** 1.6 * 0.55 + (v - average) * 7);
      this.average[i] = average + (v - average) * averageStep;
    }
    this.primed = true;
    // With 48 bands: 0 to 5, 6 to 23 and 24 to 47.
    const bassEnd = Math.ceil(count * 0.12);
    const midEnd = Math.ceil(count * 0.5);
    this.bass = this.rangeMean(0, bassEnd);
    this.mid = this.rangeMean(bassEnd, midEnd);
    this.treble = this.rangeMean(midEnd, count);
    return this.output;
  }

  private rangeMean(start: number, end: number): number {
    if (end <= start) return 0;
    let sum = 0;
    for (let i = start; i < end; i++) sum += this.output[i] as number;
    return sum / (end - start);
  }
}
