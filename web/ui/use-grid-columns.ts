// The columns of a responsive grid from its box's content width (its width less its horizontal
// padding), kept up to date by a resize observer; a width of 0 (a hidden box) is ignored.
import { useEffect, useState, type RefObject } from "react";

import { gridColumnsFor, nextGridWidth, type GridColumns } from "./grid-columns";

function contentWidth(element: HTMLElement): number {
  const style = getComputedStyle(element);
  return element.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
}

export function useGridColumns(elementRef: RefObject<HTMLElement | null>, minWidth: number, gap = 16): GridColumns & { width: number } {
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = elementRef.current;
    if (!element) return;
    const measure = () => setWidth((previous) => nextGridWidth(previous, contentWidth(element)));
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [elementRef]);
  const columns = width > 0 ? gridColumnsFor(width, minWidth, gap) : { columnCount: 1, itemWidth: 0 };
  return { ...columns, width };
}
