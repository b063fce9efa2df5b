// A long list of cards laid out in rows as wide as the box allows, only the rows on screen
// rendered; it scrolls its own box. A card is placed by a transform in a box of fixed size with
// strict containment, and is drawn again only when its item, place or width changes, so a scroll
// costs only the cards that come into view.
import { useVirtualizer } from "@tanstack/react-virtual";
import { memo, useEffect, useRef, type ReactNode } from "react";

import { useGridColumns } from "./use-grid-columns";

const gridGap = 16;

export interface VirtualGridProps<T> {
  items: readonly T[];
  label: string;
  itemKey: (item: T, index: number) => string | number;
  renderItem: (item: T, index: number, itemWidth: number) => ReactNode;
  minColumnWidth: number;
  itemHeight: (itemWidth: number) => number;
  part: string;
}

export function VirtualGrid<T>({ items, label, itemKey, renderItem, minColumnWidth, itemHeight, part }: VirtualGridProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  const { columnCount, itemWidth } = useGridColumns(box, minColumnWidth, gridGap);
  const rowHeight = itemHeight(itemWidth) + gridGap;
  const rowCount = Math.ceil(items.length / columnCount);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rowCount,
    getScrollElement: () => box.current,
    estimateSize: () => rowHeight,
    overscan: 3,
  });
  useEffect(() => virtualizer.measure(), [rowHeight, virtualizer]);
  const rendered = virtualizer.getVirtualItems();
  return (
    <div ref={box} data-zuno-part={part} data-scroll-restoration-id={`grid-${part}`} className="h-full overflow-auto">
      <ul aria-label={label} className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {rendered.flatMap((row) =>
          Array.from({ length: columnCount }, (_, column) => row.index * columnCount + column)
            .filter((index) => index < items.length)
            .map((index) => (
              <GridCell
                key={itemKey(items[index]!, index)}
                item={items[index]!}
                index={index}
                setSize={items.length}
                x={(index % columnCount) * (itemWidth + gridGap)}
                y={row.start}
                width={itemWidth}
                height={rowHeight - gridGap}
                renderItem={renderItem}
              />
            )),
        )}
      </ul>
    </div>
  );
}

interface GridCellProps<T> {
  item: T;
  index: number;
  setSize: number;
  x: number;
  y: number;
  width: number;
  height: number;
  renderItem: (item: T, index: number, itemWidth: number) => ReactNode;
}

function GridCellOf<T>({ item, index, setSize, x, y, width, height, renderItem }: GridCellProps<T>) {
  return (
    <li
      aria-posinset={index + 1}
      aria-setsize={setSize}
      className="absolute left-0 top-0 [contain:strict]"
      style={{ transform: `translate(${x}px, ${y}px)`, width, height }}
    >
      {renderItem(item, index, width)}
    </li>
  );
}

const GridCell = memo(GridCellOf) as typeof GridCellOf;
