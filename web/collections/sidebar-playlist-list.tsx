// The lines of the sidebar's playlist section, only those in view of the sidebar's scroll box
// (and a margin around them) drawn, each at its place in one box as tall as all of them.
import { defaultRangeExtractor, useVirtualizer, type Range } from "@tanstack/react-virtual";
import { startTransition, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";

import { useScrollParent } from "../ui/use-scroll-parent";
import { whenIdle } from "../ui/when-idle";
import { keptMarginRange } from "./sidebar-line-range";
import { sidebarLineHeight, type SidebarLine } from "./sidebar-playlist-lines";

const overscanLines = 8;
/** The longest the margin of new lines waits for the page to be idle. */
const marginDelayMs = 100;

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
  // New lines (the first answer, a folder opened or closed) are drawn in two steps: the lines in
  // view and the rows already drawn at once, the rest of the margin once the page is idle after
  // that frame, so the frame waits only for what it shows.
  const [settledLines, setSettledLines] = useState<readonly SidebarLine[] | null>(null);
  const settled = settledLines === lines;
  useEffect(() => {
    if (!settled) return whenIdle(() => startTransition(() => setSettledLines(lines)), marginDelayMs);
  }, [lines, settled]);
  const drawnKeys = useRef<ReadonlySet<string>>(new Set());
  const rangeExtractor = useMemo(
    () => (settled ? defaultRangeExtractor : (range: Range) => keptMarginRange(range, (index) => drawnKeys.current.has(lines[index]!.key))),
    [settled, lines],
  );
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
    rangeExtractor,
    scrollMargin: margin,
  });
  const items = virtualizer.getVirtualItems();
  useLayoutEffect(() => {
    drawnKeys.current = new Set(items.map((item) => String(item.key)));
  });
  return (
    <div ref={list} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {items.map((item) => {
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
