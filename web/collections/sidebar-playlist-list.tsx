// The lines of the sidebar's playlist section, only those in view of the sidebar's scroll box
// (and a margin around them) drawn, each at its place in one box as tall as all of them.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";

import { sidebarLineHeight, type SidebarLine } from "./sidebar-playlist-lines";

const overscanLines = 8;

/** The nearest ancestor that scrolls vertically; the document's scroller without one. */
function scrollParentOf(element: HTMLElement | null): HTMLElement | null {
  for (let at = element?.parentElement ?? null; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if (overflow === "auto" || overflow === "scroll") return at;
  }
  return (document.scrollingElement as HTMLElement | null) ?? null;
}

const partOf = (line: SidebarLine) => (line.kind === "playlist" ? line.group : undefined);

export function SidebarPlaylistList({ lines, renderLine }: { lines: readonly SidebarLine[]; renderLine: (line: SidebarLine) => ReactNode }) {
  const list = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [margin, setMargin] = useState(0);
  useLayoutEffect(() => setScroller(scrollParentOf(list.current)), []);
  // Where the list starts in the scroll box, measured again whenever a part of the box changes
  // size (the navigation entries above it, the section's heading).
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || !scroller) return;
    const measure = () => setMargin(Math.round(element.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop));
    measure();
    const observer = new ResizeObserver(measure);
    for (const child of Array.from(scroller.children)) observer.observe(child);
    return () => observer.disconnect();
  }, [scroller]);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: lines.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => sidebarLineHeight[lines[index]!.kind],
    getItemKey: (index) => lines[index]!.key,
    overscan: overscanLines,
    scrollMargin: margin,
  });
  return (
    <div ref={list} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => {
        const line = lines[item.index]!;
        return (
          <div
            key={item.key}
            data-zuno-part={partOf(line)}
            className="absolute inset-x-0 top-0"
            style={{ height: item.size, transform: `translateY(${item.start - margin}px)` }}
          >
            {renderLine(line)}
          </div>
        );
      })}
    </div>
  );
}
