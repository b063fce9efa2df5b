// Caps that sit on the bars' peaks: lifted at once by a higher bar, held for 0.35 s, then
// falling faster and faster until they rest on their bar again.

const holdSeconds = 0.35;
const gravity = 2.4;
const landedDistance = 0.002;

export class PeakCaps {
  readonly level: Float32Array;
  readonly speed: Float32Array;
  readonly hold: Float32Array;

  constructor(capacity = 128) {
    this.level = new Float32Array(capacity);
    this.speed = new Float32Array(capacity);
    this.hold = new Float32Array(capacity);
  }

  reset(): void {
    this.level.fill(0);
    this.speed.fill(0);
    this.hold.fill(0);
  }

  /** Moves the first `count` caps over `values`; answers whether every cap has landed. */
  update(values: ArrayLike<number>, count: number, dtSeconds: number): boolean {
    const dt = Math.min(0.1, Math.max(0, dtSeconds));
    let landed = true;
    for (let i = 0; i < count; i++) {
      const value = values[i] as number;
      if (value >= (this.level[i] as number)) {
        this.level[i] = value;
        this.speed[i] = 0;
        this.hold[i] = holdSeconds;
      } else if ((this.hold[i] as number) > 0) {
        this.hold[i] = Math.max(0, (this.hold[i] as number) - dt);
      } else {
        this.speed[i] = (this.speed[i] as number) + gravity * dt;
        this.level[i] = Math.max(value, (this.level[i] as number) - (this.speed[i] as number) * dt);
      }
      if ((this.level[i] as number) > value + landedDistance) landed = false;
    }
    return landed;
  }
}
