// Picks where the shown window starts in a block of waveform samples so that a steady tone
// stands still: on a rising zero crossing, the one whose window is most like the last one shown.

/** The shown window's length for a block of samples: 384 of 512. */
export const windowLength = (samples: number): number => Math.floor(0.75 * samples);

const rising = (samples: ArrayLike<number>, i: number) => (samples[i - 1] as number) < 0 && (samples[i] as number) >= 0;

/** The sum of squared differences over every 4th sample, given up once it passes `best`. */
function distance(samples: ArrayLike<number>, start: number, previous: ArrayLike<number>, length: number, best: number): number {
  let sum = 0;
  for (let k = 0; k < length; k += 4) {
    const d = (samples[start + k] as number) - (previous[k] as number);
    sum += d * d;
    if (sum > best) return sum;
  }
  return sum;
}

/**
 * The start of a window of `length` samples. With no previous window of that length: the first
 * rising zero crossing, else 0. With one: the rising crossing closest to it, or, without any
 * crossing, the closest even start.
 */
export function chooseWindowStart(samples: ArrayLike<number>, length: number, previous: ArrayLike<number> | null): number {
  const last = samples.length - length;
  if (last <= 0) return 0;
  if (previous === null) {
    for (let i = 1; i <= last; i++) if (rising(samples, i)) return i;
    return 0;
  }
  let best = Number.POSITIVE_INFINITY;
  let chosen = -1;
  for (let i = 1; i <= last; i++) {
    if (!rising(samples, i)) continue;
    const d = distance(samples, i, previous, length, best);
    if (d < best) {
      best = d;
      chosen = i;
    }
  }
  if (chosen >= 0) return chosen;
  for (let i = 0; i <= last; i += 2) {
    const d = distance(samples, i, previous, length, best);
    if (d < best) {
      best = d;
      chosen = i;
    }
  }
  return Math.max(0, chosen);
}
