// Where on a drop target a drag would land ("before", "into" or "after" its element), from the
// ratio of the pointer's height over the element or, for keyboard drags, the chosen edge step.

export type DropEdge = "before" | "into" | "after";

/** The edge under `ratio` (0 at the element's top, 1 at its bottom) for a target offering `edges`. */
export function pickDropEdge(ratio: number, edges: readonly DropEdge[]): DropEdge {
  const before = edges.includes("before");
  const after = edges.includes("after");
  if (before && after && edges.includes("into")) return ratio < 0.25 ? "before" : ratio > 0.75 ? "after" : "into";
  if (before && after) return ratio < 0.5 ? "before" : "after";
  return edges[0] ?? "into";
}

export interface Point {
  x: number;
  y: number;
}

export interface VerticalSpan {
  top: number;
  height: number;
}

/** The ratio a target's edge is picked at: the pointer's place over its box (clamped to 0..1,
 * 0.5 for a box without height); without a pointer the keyboard's ratio; 0.5 without a box. */
export function dropRatio(pointer: Point | null, box: VerticalSpan | null, keyboardRatio: number): number {
  if (!box) return 0.5;
  if (!pointer) return keyboardRatio;
  if (!(box.height > 0)) return 0.5;
  return Math.min(1, Math.max(0, (pointer.y - box.top) / box.height));
}
