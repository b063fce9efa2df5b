// For a list drawn inside a box that scrolls: the nearest scrolling ancestor, and where the list
// starts in it, measured again whenever a part of that box changes size.
import { useLayoutEffect, useState, type RefObject } from "react";

/** The nearest ancestor that scrolls vertically; the document's scroller without one. */
function scrollParentOf(element: HTMLElement | null): HTMLElement | null {
  for (let at = element?.parentElement ?? null; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if (overflow === "auto" || overflow === "scroll") return at;
  }
  return (document.scrollingElement as HTMLElement | null) ?? null;
}

export interface ScrollPlace {
  scroller: HTMLElement | null;
  margin: number;
}

/**
 * `known`, when the caller can tell them before the list is laid out (the box it was shown in
 * last time, and where it started there), gives the first drawing its place; the measure that
 * follows draws again only when it differs.
 */
export function useScrollParent(list: RefObject<HTMLElement | null>, known?: ScrollPlace): ScrollPlace {
  const [scroller, setScroller] = useState<HTMLElement | null>(known?.scroller ?? null);
  const [margin, setMargin] = useState(known?.margin ?? 0);
  useLayoutEffect(() => {
    const element = list.current;
    const parent = scrollParentOf(element);
    if (!element || !parent) return;
    const measure = () => {
      setScroller(parent);
      setMargin(Math.round(element.getBoundingClientRect().top - parent.getBoundingClientRect().top + parent.scrollTop));
    };
    measure();
    const observer = new ResizeObserver(measure);
    for (const child of Array.from(parent.children)) observer.observe(child);
    return () => observer.disconnect();
  }, [list]);
  return { scroller, margin };
}
