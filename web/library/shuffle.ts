// A uniformly random order of a list (Fisher–Yates), shared by every "Shuffle" that plays a
// fixed list of ids. `random` gives numbers in [0, 1), as Math.random does.

export function shuffled<T>(items: readonly T[], random: () => number = Math.random): T[] {
  const out = [...items];
  for (let i = out.length - 1; i > 0; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    const held = out[i] as T;
    out[i] = out[j] as T;
    out[j] = held;
  }
  return out;
}
