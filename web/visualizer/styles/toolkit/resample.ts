// Fits a row of values into `count` slots: interpolated when there are more slots than values,
// averaged over each slot's share otherwise, and every slot at the rest value while not playing.

export const restLevel = 0.03;

export function resample(source: ArrayLike<number>, count: number, target: Float32Array, active: boolean, rest = restLevel): void {
  const length = source.length;
  if (!active) {
    target.fill(rest, 0, count);
    return;
  }
  if (length === 0) {
    target.fill(0, 0, count);
    return;
  }
  if (count > length) {
    for (let i = 0; i < count; i++) {
      const at = Math.min(length - 1, Math.max(0, ((i + 0.5) * length) / count - 0.5));
      const low = Math.floor(at);
      const high = Math.min(length - 1, low + 1);
      const part = at - low;
      target[i] = (source[low] as number) * (1 - part) + (source[high] as number) * part;
    }
    return;
  }
  for (let i = 0; i < count; i++) {
    const start = Math.floor((i * length) / count);
    const end = Math.max(start + 1, Math.floor(((i + 1) * length) / count));
    let sum = 0;
    for (let j = start; j < end; j++) sum += source[j] as number;
    target[i] = sum / (end - start);
  }
}
