// The particles' pool: 400 slots in typed arrays, a particle alive while its life is above 0.
export const poolSize = 400;

export type RandomSource = () => number;

export class ParticlePool {
  readonly x = new Float32Array(poolSize);
  readonly y = new Float32Array(poolSize);
  readonly vx = new Float32Array(poolSize);
  readonly vy = new Float32Array(poolSize);
  readonly life = new Float32Array(poolSize);
  readonly fade = new Float32Array(poolSize);
  readonly heat = new Float32Array(poolSize);
  alive = 0;

  constructor(private readonly random: RandomSource) {}

  /** Starts a particle on the bottom edge in the first free slot below `limit`; none when full. */
  spawn(limit: number, level: number, width: number, height: number, halved: boolean): void {
    for (let i = 0; i < limit; i++) {
      if ((this.life[i] as number) > 0) continue;
      const speed = (0.3 + 0.65 * this.random()) * height * (0.5 + level);
      this.x[i] = this.random() * width;
      this.y[i] = height;
      this.vy[i] = -(halved ? speed / 2 : speed);
      this.vx[i] = (this.random() - 0.5) * 90;
      this.life[i] = 1;
      this.fade[i] = 0.35 + 0.5 * this.random();
      this.heat[i] = Math.min(1, level);
      this.alive += 1;
      return;
    }
  }

  /** Ages and moves every living particle, with gravity; those that fade out or fall 8 px below the bottom die. */
  step(dt: number, height: number): void {
    let alive = 0;
    for (let i = 0; i < poolSize; i++) {
      if ((this.life[i] as number) <= 0) continue;
      const life = (this.life[i] as number) - (this.fade[i] as number) * dt;
      this.x[i] = (this.x[i] as number) + (this.vx[i] as number) * dt;
      this.y[i] = (this.y[i] as number) + (this.vy[i] as number) * dt;
      if (life <= 0 || (this.y[i] as number) > height + 8) {
        this.life[i] = 0;
        continue;
      }
      this.life[i] = life;
      this.vy[i] = (this.vy[i] as number) + 0.3 * height * dt;
      alive += 1;
    }
    this.alive = alive;
  }

  reset(): void {
    this.life.fill(0);
    this.alive = 0;
  }
}
