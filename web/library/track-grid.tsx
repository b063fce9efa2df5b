// The grid form of a track list: cover cards in rows as wide as the box allows, paged and
// virtual like the table. It has no selection, context menu or drag; a click plays from the card.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useRef, useState } from "react";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { QueryBoundary } from "../ipc/query-boundary";
import { useGridColumns } from "../ui/use-grid-columns";
import { usePlayFromList } from "./play-from-list";
import { TrackGridCard, TrackGridCardPlaceholder } from "./track-grid-card";
import type { TrackListQuery } from "./track-list-query";
import { usePagedTrackRows, type RowWindow } from "./use-paged-track-rows";

const minCardWidth = 175;
const cardGap = 16;
const initialWindow: RowWindow = { start: 0, end: 60 };

export function TrackGrid({ query }: { query: TrackListQuery }) {
  const box = useRef<HTMLDivElement>(null);
  const [window, setWindow] = useState<RowWindow>(initialWindow);
  const rows = usePagedTrackRows(query, window);
  const { play } = usePlayFromList(query);
  const { columnCount, itemWidth } = useGridColumns(box, minCardWidth, cardGap);
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  const playing = useStore(playerStore, (s) => s.status === "playing");
  const rowHeight = itemWidth > 0 ? itemWidth + 65 : 220;
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: Math.ceil(rows.total / columnCount),
    getScrollElement: () => box.current,
    estimateSize: () => rowHeight + cardGap,
    overscan: 2,
  });
  useEffect(() => virtualizer.measure(), [rowHeight, virtualizer]);

  const rendered = virtualizer.getVirtualItems();
  const firstCard = (rendered[0]?.index ?? 0) * columnCount;
  const lastCard = ((rendered.at(-1)?.index ?? 0) + 1) * columnCount - 1;
  useEffect(() => {
    if (rendered.length === 0) return;
    setWindow((held) => (held.start === firstCard && held.end === lastCard ? held : { start: firstCard, end: lastCard }));
  }, [firstCard, lastCard, rendered.length]);

  return (
    // A failed page 0 is the list's error state. Otherwise the box is always there, so the
    // virtualiser measures it from the first render (an empty list until page 0 comes).
    rows.error && !rows.isPlaceholder ? (
      <QueryBoundary isError error={rows.error} onRetry={() => void rows.refetch()} />
    ) : (
    <>
      <div ref={box} data-scroll-restoration-id="track-grid" className="h-full overflow-auto p-4">
        <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
          {rendered.flatMap((line) =>
            Array.from({ length: columnCount }, (_, column) => line.index * columnCount + column)
              .filter((index) => index < rows.total)
              .map((index) => {
                const row = rows.rowAt(index);
                const place = { top: line.start, left: (index % columnCount) * (itemWidth + cardGap), width: itemWidth, height: rowHeight };
                return (
                  <div key={index} className="absolute" style={place}>
                    {row ? (
                      <TrackGridCard row={row} index={index} current={row.id === currentTrackId} playing={playing && row.id === currentTrackId} onPlay={play} />
                    ) : (
                      <TrackGridCardPlaceholder />
                    )}
                  </div>
                );
              }),
          )}
        </div>
      </div>
    </>
    )
  );
}
