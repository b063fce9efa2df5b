// The drawn rows of a playlist's table between their spacers (the part a scroll draws again),
// and the end zone below the table that takes drops at the end.
import { useLayoutEffect, useState, type RefObject } from "react";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { cn } from "../ui/cn";
import type { DragPayload } from "../ui/drag-payload";
import type { ListSelection } from "../ui/list-selection";
import { useDropTarget } from "../ui/use-drop-target";
import { useFirstRowsMark, useVirtualRows, VirtualRowSpacers } from "../ui/virtual-rows";
import { PlaylistItemRow, playlistRowHeight, type PlaylistRowContext } from "./playlist-item-row";
import { usePlaylistItems, type PlaylistView, type PlaylistViewItem } from "./playlist-items";

export const headerHeight = 36;

export function EndZone({ label, target, onDrop }: { label: string; target: string; onDrop: (payload: DragPayload) => void }) {
  const { ref, isOver, binding } = useDropTarget({ accepts: ["tracks"], label: target, onDrop });
  return (
    <div
      ref={ref}
      data-zuno-part="drop-end"
      title={label}
      data-drop-over={isOver || undefined}
      className={cn("h-8 shrink-0 rounded-md border border-dashed border-transparent", isOver && "border-primary bg-primary/5")}
    >
      {binding}
    </div>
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

/** The drawn rows between their spacers: the part of the table a scroll draws again. */
export function PlaylistItemRows({ box, scrollTo, itemAtRef, playlistId, view, count, context, selection, active, rowId }: PlaylistItemRowsProps) {
  const virtual = useVirtualRows({ box, count, rowHeight: playlistRowHeight, headerHeight, scrollTo });
  const items = usePlaylistItems(playlistId, view, virtual.range);
  useLayoutEffect(() => {
    itemAtRef.current = items.itemAt;
  });
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  const playing = useStore(playerStore, (s) => s.status === "playing");
  // The item each slot showed last, for its row to hold while the slot's new item loads.
  const [held] = useState(() => new Map<number, PlaylistViewItem>());
  useFirstRowsMark(
    "playlist-first-rows",
    virtual.indexes.some((index) => items.itemAt(index) !== undefined),
  );

  return (
    <VirtualRowSpacers rows={virtual}>
      {virtual.indexes.map((index) => {
        const item = items.itemAt(index);
        const slot = virtual.slotKey(index);
        if (item) held.set(slot, item);
        const current = item !== undefined && item.track.id === currentTrackId;
        return (
          <PlaylistItemRow
            key={slot}
            item={item}
            held={item ? undefined : held.get(slot)}
            index={index}
            id={rowId(index)}
            count={count}
            selected={selection.contains(index)}
            active={active === index}
            current={current}
            playing={playing && current}
            context={context}
          />
        );
      })}
    </VirtualRowSpacers>
  );
}
