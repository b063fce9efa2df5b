// A long list of rows of one fixed height, only those on screen (and an overscan) rendered; it
// scrolls its own box, whose offset the router keeps per history entry. The list element takes
// focus when a removed row leaves nothing else to focus.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useRef, type ReactNode, type Ref } from "react";

export interface VirtualListProps<T> {
  items: readonly T[];
  label: string;
  itemKey: (item: T) => string | number;
  renderItem: (item: T, index: number) => ReactNode;
  rowHeight: number;
  overscan?: number;
  part: string;
  scrollRestorationId: string;
  listRef?: Ref<HTMLUListElement>;
}

export function VirtualList<T>({ items, label, itemKey, renderItem, rowHeight, overscan = 8, part, scrollRestorationId, listRef }: VirtualListProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => box.current,
    estimateSize: () => rowHeight,
    getItemKey: (index) => itemKey(items[index]!),
    overscan,
  });
  return (
    <div ref={box} data-zuno-part={part} data-scroll-restoration-id={scrollRestorationId} className="h-full overflow-y-auto">
      <ul ref={listRef} aria-label={label} tabIndex={-1} className="relative outline-none" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <li
            key={row.key}
            aria-setsize={items.length}
            aria-posinset={row.index + 1}
            className="absolute inset-x-0 top-0"
            style={{ height: rowHeight, transform: `translateY(${row.start}px)` }}
          >
            {renderItem(items[row.index]!, row.index)}
          </li>
        ))}
      </ul>
    </div>
  );
}
