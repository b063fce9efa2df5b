// Where a popup goes beside its anchor: on the asked side unless it overflows there and the
// opposite side has more room, aligned on the cross axis, then clamped inside the viewport.
export type Side = "top" | "bottom" | "left" | "right";
export type Align = "start" | "center" | "end";

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface PlacementInput {
  anchor: Box;
  floating: Size;
  viewport: Size;
  side?: Side;
  align?: Align;
  offset?: number;
  padding?: number;
}

export interface Placement {
  x: number;
  y: number;
  side: Side;
}

const opposite: Record<Side, Side> = { top: "bottom", bottom: "top", left: "right", right: "left" };

/** A point anchor is a box of size 0 at that point. */
export function pointBox(x: number, y: number): Box {
  return { left: x, top: y, width: 0, height: 0 };
}

function mainPosition(side: Side, anchor: Box, floating: Size, offset: number): number {
  switch (side) {
    case "top":
      return anchor.top - floating.height - offset;
    case "bottom":
      return anchor.top + anchor.height + offset;
    case "left":
      return anchor.left - floating.width - offset;
    case "right":
      return anchor.left + anchor.width + offset;
  }
}

function room(side: Side, position: number, floating: Size, viewport: Size, padding: number): number {
  switch (side) {
    case "top":
    case "left":
      return position - padding;
    case "bottom":
      return viewport.height - padding - (position + floating.height);
    case "right":
      return viewport.width - padding - (position + floating.width);
  }
}

function crossPosition(align: Align, start: number, anchorLength: number, floatingLength: number): number {
  switch (align) {
    case "start":
      return start;
    case "end":
      return start + anchorLength - floatingLength;
    case "center":
      return start + (anchorLength - floatingLength) / 2;
  }
}

/** The lower bound wins when the popup is larger than the viewport. */
function clamp(value: number, padding: number, viewportLength: number, floatingLength: number): number {
  return Math.max(padding, Math.min(value, viewportLength - floatingLength - padding));
}

export function computePlacement({
  anchor,
  floating,
  viewport,
  side = "bottom",
  align = "start",
  offset = 4,
  padding = 8,
}: PlacementInput): Placement {
  let used = side;
  let main = mainPosition(side, anchor, floating, offset);
  const asked = room(side, main, floating, viewport, padding);
  if (asked < 0) {
    const other = opposite[side];
    const otherMain = mainPosition(other, anchor, floating, offset);
    if (room(other, otherMain, floating, viewport, padding) > asked) {
      used = other;
      main = otherMain;
    }
  }
  const vertical = used === "top" || used === "bottom";
  const cross = vertical
    ? crossPosition(align, anchor.left, anchor.width, floating.width)
    : crossPosition(align, anchor.top, anchor.height, floating.height);
  const x = vertical ? cross : main;
  const y = vertical ? main : cross;
  return {
    x: Math.round(clamp(x, padding, viewport.width, floating.width)),
    y: Math.round(clamp(y, padding, viewport.height, floating.height)),
    side: used,
  };
}
