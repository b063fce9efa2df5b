// The timeline: the plays as virtual rows under a heading for each local day ("Today",
// "Yesterday", else the long date), only those on screen and an overscan drawn. When the last
// drawn item comes within 20 items of the end, the next page is asked for. Rows are keyed by
// their play, so the row that took focus from a removed one keeps it.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useEffect, useMemo, useRef, type Ref } from "react";

import { formatDate } from "../i18n/formatters";
import type { HistoryEventDto, TrackRowDto } from "../ipc/generated/wire-types";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { dayKind, timelineItems, type TimelineItem } from "./history-rules";
import { HistoryRow, historyDayHeight, historyRowHeight, type HistoryRowTexts } from "./history-row";

const overscan = 10;
/** How close to the end the last drawn item comes before the next page is asked for. */
const nextPageReach = 20;

const itemKey = (item: TimelineItem<HistoryEventDto>) => (item.kind === "day" ? `day-${item.dayStart}` : `play-${item.play.eventId}`);

export interface HistoryTimelineProps {
  plays: readonly HistoryEventDto[];
  tracks: ReadonlyMap<number, TrackRowDto>;
  texts: HistoryRowTexts;
  label: string;
  /** Today, as the screen reads it. */
  now: number;
  busy: boolean;
  /** Whether another page can be asked for now (one exists, none is on its way). */
  canLoadMore: boolean;
  onLoadMore: () => void;
  onPlay: (trackId: number) => void;
  onRemove: (play: HistoryEventDto, button: HTMLElement) => void;
  listRef: Ref<HTMLUListElement>;
}

export function HistoryTimeline({ plays, tracks, texts, label, now, busy, canLoadMore, onLoadMore, onPlay, onRemove, listRef }: HistoryTimelineProps) {
  const box = useRef<HTMLDivElement>(null);
  const items = useMemo(() => timelineItems(plays), [plays]);
  // The same size and key functions while the items stay: the virtualiser works its item
  // positions out again whenever either changes, which a scroll frame then need not do.
  const estimateSize = useCallback((index: number) => (items[index]!.kind === "day" ? historyDayHeight : historyRowHeight), [items]);
  const getItemKey = useCallback((index: number) => itemKey(items[index]!), [items]);
  const getScrollElement = useCallback(() => box.current, []);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({ count: items.length, getScrollElement, estimateSize, getItemKey, overscan });
  const drawn = virtualizer.getVirtualItems();
  const lastDrawn = drawn.at(-1)?.index ?? -1;
  const nearEnd = lastDrawn >= 0 && items.length - 1 - lastDrawn <= nextPageReach;
  useEffect(() => {
    if (nearEnd && canLoadMore) onLoadMore();
  }, [nearEnd, canLoadMore, onLoadMore]);

  const dayTitle = (dayStart: number) => {
    const kind = dayKind(dayStart, now);
    return kind === "earlier" ? formatDate(dayStart, "long") : texts.t(`day.${kind}`);
  };
  return (
    <div
      ref={box}
      data-zuno-part="timeline"
      data-scroll-restoration-id="history-timeline"
      aria-busy={busy || undefined}
      data-busy={busy || undefined}
      className="min-h-0 flex-1 overflow-y-auto px-6 transition-opacity data-[busy]:opacity-60"
    >
      <ul ref={listRef} aria-label={label} tabIndex={-1} className="relative outline-none" style={{ height: virtualizer.getTotalSize() }}>
        {drawn.map((row) => {
          const item = items[row.index]!;
          return (
            <li key={row.key} className="absolute inset-x-0 top-0" style={{ height: row.size, transform: `translateY(${row.start}px)` }}>
              {item.kind === "day" ? (
                <h2 data-zuno-part="day" className="flex h-11 items-end pb-2 text-sm font-semibold text-muted-foreground">
                  {dayTitle(item.dayStart)}
                </h2>
              ) : (
                <HistoryRow play={item.play} track={tracks.get(item.play.trackId)} texts={texts} onPlay={onPlay} onRemove={onRemove} />
              )}
            </li>
          );
        })}
      </ul>
      <DelegatedTooltip container={box} />
    </div>
  );
}
