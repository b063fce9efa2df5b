// Eases the picture in when playback starts and out when it stops; under reduced motion, and on
// the first call, it jumps.

const riseTau = 0.12;
const fallTau = 0.22;
const snapDistance = 0.01;

export class PresenceFader {
  value = 0;
  private primed = false;

  update(active: boolean, dtSeconds: number, instant: boolean): number {
    const target = active ? 1 : 0;
    if (!this.primed || instant) {
      this.primed = true;
      this.value = target;
      return this.value;
    }
    const dt = Math.min(0.1, Math.max(0, dtSeconds));
    const tau = target > this.value ? riseTau : fallTau;
    this.value += (target - this.value) * (1 - Math.exp(-dt / tau));
    if (Math.abs(target - this.value) <= snapDistance) this.value = target;
    return this.value;
  }

  get settled(): boolean {
    return this.value === 0 || this.value === 1;
  }

  reset(): void {
    this.value = 0;
    this.primed = false;
  }
}
