// How a playlist's cover is drawn from the covers of its first items: none, the first filling the
// box, or a 2 x 2 grid of the first four, each asked for at half the size (rounded up).
export type CoverTiles =
  | { kind: "placeholder" }
  | { kind: "single"; hash: string; pixels: number }
  | { kind: "grid"; tiles: { hash: string; pixels: number }[] };

export function coverTiles(hashes: readonly string[], pixels: number): CoverTiles {
  if (hashes.length === 0) return { kind: "placeholder" };
  if (hashes.length < 4) return { kind: "single", hash: hashes[0]!, pixels };
  const half = Math.ceil(pixels / 2);
  return { kind: "grid", tiles: hashes.slice(0, 4).map((hash) => ({ hash, pixels: half })) };
}
