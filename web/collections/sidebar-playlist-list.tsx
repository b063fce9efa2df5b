// The lines of the sidebar's playlist section, only those in view of the sidebar's scroll box
// (and a margin around them) drawn, each at its place in one box as tall as all of them.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useRef, type ReactNode } from "react";

import { useScrollParent } from "../ui/use-scroll-parent";
import { sidebarLineHeight, type SidebarLine } from "./sidebar-playlist-lines";

const overscanLines = 8;

const partOf = (line: SidebarLine) => (line.kind === "playlist" ? line.group : undefined);

export function SidebarPlaylistList({ lines, renderLine }: { lines: readonly SidebarLine[]; renderLine: (line: SidebarLine) => ReactNode }) {
  const list = useRef<HTMLDivElement>(null);
  // Where the list starts in its scroll box follows the navigation entries above it and the
  // section's heading.
  const { scroller, margin } = useScrollParent(list);
  // The virtualiser places every line again whenever its key function changes: kept while the
  // lines are the same, so a scroll or a drag over the tree only draws the lines coming in.
  const sizeOf = useCallback((index: number) => sidebarLineHeight[lines[index]!.kind], [lines]);
  const keyOf = useCallback((index: number) => lines[index]!.key, [lines]);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    // Lines coming into view while the box scrolls are drawn in the next task, not inside the
    // scroll event: a drag that scrolls the box at the tree's edge would otherwise draw, run the
    // drag kit's effects and have their reads lay out the page again within every scroll step.
    // The margin of lines drawn beyond the view covers the frame in between.
    useFlushSync: false,
    count: lines.length,
    getScrollElement: () => scroller,
    estimateSize: sizeOf,
    getItemKey: keyOf,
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
