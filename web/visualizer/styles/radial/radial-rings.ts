// The rings that spread out from the inner circle on beats: at most four at a time, each living
// 0.8 s; a fifth replaces the oldest.
export const ringSlots = 4;
export const ringLife = 0.8;

export class BeatRings {
  /** Each slot's age in seconds, or -1 when free. */
  readonly age = new Float32Array(ringSlots).fill(-1);

  start(): void {
    let slot = 0;
    for (let i = 0; i < ringSlots; i++) {
      const age = this.age[i] as number;
      if (age < 0) {
        slot = i;
        break;
      }
      if (age > (this.age[slot] as number)) slot = i;
    }
    this.age[slot] = 0;
  }

  advance(dt: number): void {
    for (let i = 0; i < ringSlots; i++) {
      const age = this.age[i] as number;
      if (age < 0) continue;
      const next = age + dt;
      this.age[i] = next >= ringLife ? -1 : next;
    }
  }

  get alive(): number {
    let count = 0;
    for (let i = 0; i < ringSlots; i++) if ((this.age[i] as number) >= 0) count += 1;
    return count;
  }

  reset(): void {
    this.age.fill(-1);
  }
}
