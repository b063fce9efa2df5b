// The drawn rows of a playlist's table between their spacers (the part a scroll draws again),
// and the end zone below the table that takes drops at the end.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useLayoutEffect, useState, type RefObject } from "react";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { rowSlotKey } from "../library/track-row";
import { cn } from "../ui/cn";
import type { DragPayload } from "../ui/drag-payload";
import type { ListSelection } from "../ui/list-selection";
import { useDropTarget } from "../ui/use-drop-target";
import { PlaylistItemRow, PlaylistItemRowPlaceholder, playlistRowHeight, type PlaylistRowContext } from "./playlist-item-row";
import { usePlaylistItems, type PlaylistView } from "./playlist-items";

export const headerHeight = 36;
export const initialRange = { start: 0, end: 30 };

export function EndZone({ label, target, onDrop }: { label: string; target: string; onDrop: (payload: DragPayload) => void }) {
  const { ref, isOver } = useDropTarget({ accepts: ["tracks"], label: target, onDrop });
  return (
    <div
      ref={ref}
      data-zuno-part="drop-end"
      title={label}
      data-drop-over={isOver || undefined}
      className={cn("h-8 shrink-0 rounded-md border border-dashed border-transparent", isOver && "border-primary bg-primary/5")}
    />
  );
}

interface PlaylistItemRowsProps {
  box: HTMLDivElement | null;
  scrollTo: RefObject<(index: number) => void>;
  itemAtRef: RefObject<(index: number) => ReturnType<ReturnType<typeof usePlaylistItems>["itemAt"]>>;
  playlistId: number;
  view: PlaylistView;
  count: number;
  context: PlaylistRowContext;
  selection: ListSelection;
  active: number | null;
  rowId: (index: number) => string;
}

const firstRowsMark = "playlist-first-rows";
const minimumRing = 64;

/** The drawn rows between their spacers: the part of the table a scroll draws again. */
export function PlaylistItemRows({ box, scrollTo, itemAtRef, playlistId, view, count, context, selection, active, rowId }: PlaylistItemRowsProps) {
  const [range, setRange] = useState(initialRange);
  const items = usePlaylistItems(playlistId, view, range);
  useLayoutEffect(() => {
    itemAtRef.current = items.itemAt;
  });
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  const playing = useStore(playerStore, (s) => s.status === "playing");

  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => box,
    estimateSize: () => playlistRowHeight,
    overscan: 10,
    scrollPaddingStart: headerHeight,
  });
  useLayoutEffect(() => {
    scrollTo.current = (index) => virtualizer.scrollToIndex(index);
  });

  const rendered = virtualizer.getVirtualItems();
  const first = rendered[0]?.index;
  const last = rendered.at(-1)?.index;
  useEffect(() => {
    if (first === undefined || last === undefined) return;
    setRange((held) => (held.start === first && held.end === last ? held : { start: first, end: last }));
  }, [first, last]);

  const anyLoaded = rendered.some((row) => items.itemAt(row.index) !== undefined);
  useEffect(() => {
    if (anyLoaded && performance.getEntriesByName(firstRowsMark).length === 0) performance.mark(firstRowsMark);
  }, [anyLoaded]);

  const paddingTop = rendered[0]?.start ?? 0;
  const paddingBottom = rendered.length > 0 ? virtualizer.getTotalSize() - (rendered.at(-1)?.end ?? 0) : 0;
  // Rows keep their elements by slot in a ring larger than the window, as a scroll moves on.
  const ring = Math.max(minimumRing, 2 ** Math.ceil(Math.log2(rendered.length + 1)));

  return (
    <>
      {paddingTop > 0 && <div aria-hidden style={{ height: paddingTop }} />}
      {rendered.map((row) => {
        const item = items.itemAt(row.index);
        const slot = rowSlotKey(row.index, ring);
        if (!item) return <PlaylistItemRowPlaceholder key={`p${slot}`} index={row.index} />;
        const current = item.track.id === currentTrackId;
        return (
          <PlaylistItemRow
            key={slot}
            item={item}
            index={row.index}
            id={rowId(row.index)}
            count={count}
            selected={selection.contains(row.index)}
            active={active === row.index}
            current={current}
            playing={playing && current}
            context={context}
          />
        );
      })}
      {paddingBottom > 0 && <div aria-hidden style={{ height: paddingBottom }} />}
    </>
  );
}
