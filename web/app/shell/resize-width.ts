// The widths a resize handle moves to: by pointer from where the drag began, or by key. The
// sign is +1 when moving right widens the region (the sidebar's end edge in a left-to-right
// document), -1 when it narrows it.

export interface WidthBounds {
  min: number;
  max: number;
  reset: number;
}

export type ResizeSign = 1 | -1;

export const clampWidth = (width: number, { min, max }: WidthBounds) => Math.min(max, Math.max(min, width));

/** The sign of a handle on the region's end edge (or its start edge) in a document of this direction. */
export function resizeSign(edge: "start" | "end", rtl: boolean): ResizeSign {
  return (edge === "end") !== rtl ? 1 : -1;
}

export function dragWidth(startWidth: number, startX: number, x: number, sign: ResizeSign, bounds: WidthBounds): number {
  return clampWidth(Math.round(startWidth + sign * (x - startX)), bounds);
}

export interface KeyLike {
  key: string;
  shiftKey: boolean;
}

/** The width a key sets, or undefined for a key the handle leaves alone. */
export function keyWidth(width: number, { key, shiftKey }: KeyLike, sign: ResizeSign, bounds: WidthBounds): number | undefined {
  const step = shiftKey ? 64 : 16;
  switch (key) {
    case "Enter":
      return bounds.reset;
    case "Home":
      return bounds.min;
    case "End":
      return bounds.max;
    case "ArrowRight":
      return clampWidth(width + sign * step, bounds);
    case "ArrowLeft":
      return clampWidth(width - sign * step, bounds);
    default:
      return undefined;
  }
}
