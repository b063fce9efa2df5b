// The bar styles' values: the shaped bands fitted into groups while playing, sinking to rest
// when playback stops, with optional peak caps. `moving` stays true until the values have
// settled and the caps have landed.
import { BandShaper } from "./band-shaper";
import type { PeakCaps } from "./peak-caps";
import { resample, restLevel } from "./resample";
import { settle } from "./settle";

const settleTau = 0.12;

export class GroupValues {
  readonly shaper = new BandShaper();
  readonly values: Float32Array;
  moving = false;
  private count = 0;

  constructor(capacity = 128) {
    this.values = new Float32Array(capacity).fill(restLevel);
  }

  update(bands: ArrayLike<number>, dt: number, active: boolean, reducedMotion: boolean, count: number, caps: PeakCaps | null): void {
    const shaped = this.shaper.shape(bands, dt, active);
    if (active) {
      resample(shaped, count, this.values, true);
      this.moving = true;
    } else if (this.moving && count === this.count) {
      let arrived: boolean;
      if (reducedMotion) {
        this.values.fill(restLevel, 0, count);
        caps?.reset();
        arrived = true;
      } else {
        arrived = settle(this.values, count, restLevel, dt, settleTau);
      }
      const landed = caps === null || caps.update(this.values, count, dt);
      if (arrived && landed) this.moving = false;
      return;
    } else {
      this.values.fill(restLevel, 0, count);
      this.moving = false;
    }
    this.count = count;
    if (caps !== null && this.moving) caps.update(this.values, count, dt);
  }

  reset(): void {
    this.shaper.reset();
    this.values.fill(restLevel);
    this.moving = false;
    this.count = 0;
  }
}
