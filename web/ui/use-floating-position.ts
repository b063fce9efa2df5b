// Keeps a fixed popup placed beside its anchor (an element or a point): recomputed when it
// opens, on window resizes, on any scroll of the page and when the popup's size changes.
import { useLayoutEffect, useState, type RefObject } from "react";

import { computePlacement, pointBox, type Align, type Box, type Side } from "./floating-position";

export interface FloatingOptions {
  open: boolean;
  floatingRef: RefObject<HTMLElement | null>;
  anchorRef?: RefObject<Element | null>;
  point?: { x: number; y: number } | null;
  side?: Side;
  align?: Align;
  offset?: number;
  padding?: number;
}

function anchorBox(anchor: Element | null | undefined, point: { x: number; y: number } | null | undefined): Box | null {
  if (point) return pointBox(point.x, point.y);
  if (!anchor) return null;
  const rect = anchor.getBoundingClientRect();
  return { top: rect.top, left: rect.left, width: rect.width, height: rect.height };
}

/** Places the popup and gives the side actually used (also set as its `data-side`). */
export function useFloatingPosition({
  open,
  floatingRef,
  anchorRef,
  point,
  side = "bottom",
  align = "start",
  offset = 4,
  padding = 8,
}: FloatingOptions): Side {
  const [used, setUsed] = useState<Side>(side);
  const pointX = point?.x;
  const pointY = point?.y;
  useLayoutEffect(() => {
    const floating = floatingRef.current;
    if (!open || !floating) return;
    const update = () => {
      const at = pointX !== undefined && pointY !== undefined ? { x: pointX, y: pointY } : null;
      const anchor = anchorBox(anchorRef?.current, at);
      if (!anchor) return;
      const placement = computePlacement({
        anchor,
        floating: { width: floating.offsetWidth, height: floating.offsetHeight },
        viewport: { width: window.innerWidth, height: window.innerHeight },
        side,
        align,
        offset,
        padding,
      });
      floating.style.position = "fixed";
      floating.style.top = "0px";
      floating.style.left = "0px";
      // The individual `translate` property, so an entry animation of `transform` cannot move the
      // popup back to the corner while it plays.
      floating.style.translate = `${placement.x}px ${placement.y}px`;
      floating.dataset.side = placement.side;
      setUsed(placement.side);
    };
    update();
    window.addEventListener("resize", update);
    document.addEventListener("scroll", update, true);
    const observer = new ResizeObserver(update);
    observer.observe(floating);
    return () => {
      window.removeEventListener("resize", update);
      document.removeEventListener("scroll", update, true);
      observer.disconnect();
    };
  }, [open, floatingRef, anchorRef, pointX, pointY, side, align, offset, padding]);
  return used;
}
