// Lowers (or raises) values towards a resting level with a time constant, snapping the last
// 0.002 so that the picture comes to a stop. Answers whether every value has arrived.

const snapDistance = 0.002;

export function settle(values: Float32Array, count: number, target: number, dt: number, tau: number): boolean {
  const k = tau <= 0 ? 1 : 1 - Math.exp(-Math.min(0.1, Math.max(0, dt)) / tau);
  let arrived = true;
  for (let i = 0; i < count; i++) {
    let value = values[i] as number;
    value += (target - value) * k;
    if (Math.abs(value - target) <= snapDistance) value = target;
    else arrived = false;
    values[i] = value;
  }
  return arrived;
}
