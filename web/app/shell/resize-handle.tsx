// A focusable vertical separator on a region's edge. Pointer drags show their width through
// `onPreview` and write once, on release; keys and a double click write at once. Only a change
// of the width is written.
import { useRef, type KeyboardEvent, type PointerEvent } from "react";

import { cn } from "../../ui/cn";
import { dragWidth, keyWidth, resizeSign, type WidthBounds } from "./resize-width";

export interface ResizeHandleProps {
  /** The width shown now (the local one while dragging). */
  width: number;
  bounds: WidthBounds;
  edge: "start" | "end";
  label: string;
  onPreview: (width: number) => void;
  onCommit: (width: number) => void;
  className?: string;
}

interface Drag {
  pointerId: number;
  startX: number;
  startWidth: number;
  last: number;
}

const isRtl = (element: Element) => getComputedStyle(element).direction === "rtl";

export function ResizeHandle({ width, bounds, edge, label, onPreview, onCommit, className }: ResizeHandleProps) {
  const drag = useRef<Drag | null>(null);
  // Shown at once, so that the next key steps from it while the write is on its way.
  const commit = (next: number, from: number) => {
    if (next === from) return;
    onPreview(next);
    onCommit(next);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, startX: event.clientX, startWidth: width, last: width };
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    current.last = dragWidth(current.startWidth, current.startX, event.clientX, resizeSign(edge, isRtl(event.currentTarget)), bounds);
    onPreview(current.last);
  };
  const onPointerEnd = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    drag.current = null;
    commit(current.last, current.startWidth);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = keyWidth(width, event, resizeSign(edge, isRtl(event.currentTarget)), bounds);
    if (next === undefined) return;
    event.preventDefault();
    commit(next, width);
  };

  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      aria-valuenow={width}
      aria-valuemin={bounds.min}
      aria-valuemax={bounds.max}
      tabIndex={0}
      data-zuno="resize-handle"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onKeyDown={onKeyDown}
      onDoubleClick={() => commit(bounds.reset, width)}
      className={cn(
        "absolute inset-y-0 z-10 w-1.5 cursor-col-resize touch-none select-none bg-transparent transition-colors duration-(--duration-fast) hover:bg-primary/40 focus-visible:bg-primary/60 focus-visible:outline-none",
        edge === "end" ? "-end-0.75" : "-start-0.75",
        className,
      )}
    />
  );
}
