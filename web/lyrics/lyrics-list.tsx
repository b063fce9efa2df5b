// The scrolling list of lyrics lines: virtualised rows measured after drawing, the active row
// kept with its centre at 40 % of the list's height while following (the first placement jumps,
// later ones glide when near and motion is allowed), and following stopped by the wheel, a touch
// move, the scrolling keys or a press on the scroll bar. With interactive rows Up and Down move
// focus between the rows' buttons.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useEffect, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode, type RefObject } from "react";

import { usePrefersReducedMotion } from "../shortcuts/page-hooks";
import { cn } from "../ui/cn";
import type { LyricsFontSize } from "./lyric-times";

export const rowEstimates: Record<LyricsFontSize, number> = { small: 26, medium: 32, large: 40, extraLarge: 50 };
const activeRowAt = 0.4;
const stopKeys = new Set(["PageUp", "PageDown", "Home", "End", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"]);

export interface LyricsListProps {
  count: number;
  renderRow: (index: number) => ReactNode;
  fontSize: LyricsFontSize;
  label: string;
  /** The row to keep in place while following; -1 for none. */
  activeIndex?: number;
  following?: boolean;
  onStopFollowing?: () => void;
  /** Rows hold buttons: Up and Down move between them and the list is no tab stop. */
  interactive?: boolean;
  /** The scrolling element, for the caller to focus. */
  boxRef?: RefObject<HTMLDivElement | null>;
  className?: string;
}

export function LyricsList({
  count,
  renderRow,
  fontSize,
  label,
  activeIndex = -1,
  following = false,
  onStopFollowing,
  interactive = false,
  boxRef,
  className,
}: LyricsListProps) {
  const ownBox = useRef<HTMLDivElement>(null);
  const box = boxRef ?? ownBox;
  const reducedMotion = usePrefersReducedMotion();
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => box.current,
    estimateSize: () => rowEstimates[fontSize],
    overscan: 8,
  });
  useEffect(() => virtualizer.measure(), [virtualizer, fontSize]);

  const placed = useRef(false);
  const place = useCallback(
    (jump: boolean) => {
      const element = box.current;
      const row = virtualizer.measurementsCache[activeIndex];
      if (!element || !row) return;
      const top = Math.max(0, row.start + row.size / 2 - element.clientHeight * activeRowAt);
      const near = Math.abs(top - element.scrollTop) <= element.clientHeight;
      const smooth = !jump && placed.current && near && !reducedMotion;
      placed.current = true;
      element.scrollTo({ top, behavior: smooth ? "smooth" : "instant" });
    },
    [box, virtualizer, activeIndex, reducedMotion],
  );
  useLayoutEffect(() => {
    if (following && activeIndex >= 0) place(false);
  }, [following, activeIndex, place]);

  // A resize of the list or of its content puts the active row back at once.
  const placeNow = useRef(() => {});
  useEffect(() => {
    placeNow.current = () => {
      if (following && activeIndex >= 0) place(true);
    };
  });
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => placeNow.current());
    observer.observe(element);
    if (element.firstElementChild) observer.observe(element.firstElementChild);
    return () => observer.disconnect();
  }, [box]);

  const stop = () => onStopFollowing?.();
  const moveFocus = (event: KeyboardEvent<HTMLDivElement>) => {
    const from = (event.target as HTMLElement).closest<HTMLElement>("[data-index]");
    const index = Number(from?.dataset.index ?? Number.NaN);
    if (Number.isNaN(index)) return;
    const next = index + (event.key === "ArrowDown" ? 1 : -1);
    if (next < 0 || next >= count) return;
    event.preventDefault();
    const focusRow = () => box.current?.querySelector<HTMLElement>(`[data-index="${next}"] button`)?.focus();
    if (box.current?.querySelector(`[data-index="${next}"] button`)) focusRow();
    else {
      virtualizer.scrollToIndex(next);
      requestAnimationFrame(focusRow);
    }
  };

  return (
    <div
      ref={box}
      data-zuno="lyrics-list"
      aria-label={label}
      role="region"
      tabIndex={interactive ? -1 : 0}
      className={cn("relative h-full min-h-0 overflow-y-auto outline-none", className)}
      onWheel={() => {
        const element = box.current;
        if (element && element.scrollHeight > element.clientHeight) stop();
      }}
      onTouchMove={stop}
      onPointerDown={(event) => {
        // A press on the scroll bar lands on the box itself, past its content width.
        const element = box.current;
        if (element && event.target === element && event.nativeEvent.offsetX >= element.clientWidth) stop();
      }}
      onKeyDown={(event) => {
        if (!stopKeys.has(event.key)) return;
        stop();
        if (interactive && (event.key === "ArrowUp" || event.key === "ArrowDown")) moveFocus(event);
      }}
    >
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div
            key={row.key}
            data-index={row.index}
            ref={virtualizer.measureElement}
            className="absolute inset-x-0 top-0"
            style={{ transform: `translateY(${row.start}px)` }}
          >
            {renderRow(row.index)}
          </div>
        ))}
      </div>
    </div>
  );
}
