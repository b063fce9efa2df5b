// Up and Down during a keyboard drag: the centre of the next place to jump to, among the centres
// of every enabled target that takes the dragged kind, read in rows (by y, then x).
import type { Point } from "./drop-edge";

export type VerticalKey = "ArrowUp" | "ArrowDown";

const byRows = (a: Point, b: Point) => a.y - b.y || a.x - b.x;

/** The centre Down or Up moves `from` to, or null when there is none in that direction. */
export function nextTargetCentre(key: VerticalKey, centres: readonly Point[], from: Point): Point | null {
  const sorted = [...centres].sort(byRows);
  if (key === "ArrowDown") {
    return sorted.find((c) => c.y > from.y + 1 || (c.y >= from.y - 1 && c.x > from.x + 1)) ?? null;
  }
  for (let i = sorted.length - 1; i >= 0; i--) {
    const c = sorted[i]!;
    if (c.y < from.y - 1 || (c.y <= from.y + 1 && c.x < from.x - 1)) return c;
  }
  return null;
}
