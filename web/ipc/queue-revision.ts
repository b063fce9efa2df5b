// The queue's revision counts changes as an unsigned 32-bit number that wraps. A snapshot is
// older than the one held when the held revision is 1 to 2^31 − 1 steps ahead of it.
const half = 2 ** 31;

/** (held − incoming) mod 2^32. */
export function revisionDistance(held: number, incoming: number): number {
  return (held - incoming) >>> 0;
}

export function isOlderRevision(held: number, incoming: number): boolean {
  const d = revisionDistance(held, incoming);
  return d >= 1 && d < half;
}
