// The timeline: the plays as virtual rows under a heading for each local day ("Today",
// "Yesterday", else the long date), only those on screen and an overscan drawn. When the last
// drawn item comes within 20 items of the end, the next page is asked for. Items are keyed by
// their place in the drawn run (`TimelineSlotKeeper`): an item keeps its place while it stays
// drawn, so the row that took focus from a removed one keeps it, and a row scrolled into view is
// drawn into the elements of one that left rather than made anew, which keeps what a scroll frame
// allocates, and so the script heap's collections while scrolling, small.
//
// The screen's first frame draws the items on screen only; the overscan follows once that frame
// is painted, so an arrival lays out and paints the rows it shows and no more. The drawn items
// are one memoised part, drawn again only when the drawn run, the plays or the texts change: a
// render of the timeline for anything else (the scroll starting or stopping, a page on its way)
// leaves the rows alone.
import { useVirtualizer } from "@tanstack/react-virtual";
import { memo, useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type Ref } from "react";

import { formatDate } from "../i18n/formatters";
import type { HistoryEventDto, TrackRowDto } from "../ipc/generated/wire-types";
import { afterPaint } from "../ui/after-paint";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { dayKind, timelineItems, type TimelineItem } from "./history-rules";
import { HistoryRow, historyDayHeight, historyRowHeight, type HistoryRowTexts } from "./history-row";
import { TimelineSlotKeeper } from "./timeline-slots";

const overscan = 10;
/** How close to the end the last drawn item comes before the next page is asked for. */
const nextPageReach = 20;

type Item = TimelineItem<HistoryEventDto>;

const itemKey = (item: Item) => (item.kind === "day" ? `day-${item.dayStart}` : `play-${item.play.eventId}`);
const heightOf = (item: Item) => (item.kind === "day" ? historyDayHeight : historyRowHeight);

/** Where each item starts, and the height of them all. */
function itemStarts(items: readonly Item[]): { starts: Float64Array; total: number } {
  const starts = new Float64Array(items.length);
  let at = 0;
  for (let i = 0; i < items.length; i++) {
    starts[i] = at;
    at += heightOf(items[i]!);
  }
  return { starts, total: at };
}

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
  const { starts, total } = useMemo(() => itemStarts(items), [items]);
  const keys = useMemo(() => items.map(itemKey), [items]);
  const kinds = useMemo(() => items.map((item) => item.kind), [items]);
  // The same size and key functions while the items stay: the virtualiser works its item
  // positions out again whenever either changes, which a scroll frame then need not do.
  const estimateSize = useCallback((index: number) => heightOf(items[index]!), [items]);
  const getItemKey = useCallback((index: number) => keys[index]!, [keys]);
  const getScrollElement = useCallback(() => box.current, []);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({ count: items.length, getScrollElement, estimateSize, getItemKey, overscan });
  const windowed = virtualizer.getVirtualItems();
  const lastDrawn = windowed.at(-1)?.index ?? -1;
  const nearEnd = lastDrawn >= 0 && items.length - 1 - lastDrawn <= nextPageReach;
  useEffect(() => {
    if (nearEnd && canLoadMore) onLoadMore();
  }, [nearEnd, canLoadMore, onLoadMore]);

  const [painted, setPainted] = useState(false);
  useEffect(() => {
    let live = true;
    afterPaint(() => {
      if (live) setPainted(true);
    });
    return () => {
      live = false;
    };
  }, []);
  const onScreen = virtualizer.range;
  const [start, end] = painted
    ? [windowed[0]?.index ?? 0, lastDrawn]
    : onScreen
      ? [onScreen.startIndex, Math.min(onScreen.endIndex, items.length - 1)]
      : [0, -1];

  return (
    <div
      ref={box}
      data-zuno-part="timeline"
      data-scroll-restoration-id="history-timeline"
      aria-busy={busy || undefined}
      data-busy={busy || undefined}
      className="min-h-0 flex-1 overflow-y-auto px-6 transition-opacity data-[busy]:opacity-60"
    >
      <ul ref={listRef} aria-label={label} tabIndex={-1} className="relative outline-none" style={{ height: total }}>
        <TimelineItems
          items={items}
          keys={keys}
          kinds={kinds}
          starts={starts}
          start={start}
          end={end}
          tracks={tracks}
          texts={texts}
          now={now}
          onPlay={onPlay}
          onRemove={onRemove}
        />
      </ul>
      <DelegatedTooltip container={box} />
    </div>
  );
}

interface TimelineItemsProps {
  items: readonly Item[];
  /** Each item's own key, and its kind. */
  keys: readonly string[];
  kinds: readonly string[];
  starts: Float64Array;
  start: number;
  end: number;
  tracks: ReadonlyMap<number, TrackRowDto>;
  texts: HistoryRowTexts;
  now: number;
  onPlay: (trackId: number) => void;
  onRemove: (play: HistoryEventDto, button: HTMLElement) => void;
}

/** The place of the drawn item that holds the focus, if one does. */
const focusedPlace = () => (document.activeElement?.closest<HTMLElement>("[data-zuno-place]")?.dataset.zunoPlace ?? null);

const TimelineItems = memo(function TimelineItems({ items, keys, kinds, starts, start, end, tracks, texts, now, onPlay, onRemove }: TimelineItemsProps) {
  const [slots] = useState(() => new TimelineSlotKeeper());
  // The places are worked out once for each drawn run, kept for the next one.
  const placed = useMemo(() => {
    slots.place(keys, kinds, start, end, focusedPlace());
    return slots;
  }, [slots, keys, kinds, start, end]);
  const drawn: ReactNode[] = [];
  for (let index = start; index <= end; index++) {
    const item = items[index]!;
    const place = placed.placeOf(keys[index]!);
    drawn.push(
      <TimelineEntry
        key={place}
        place={place}
        item={item}
        top={starts[index]!}
        track={item.kind === "play" ? tracks.get(item.play.trackId) : undefined}
        texts={texts}
        now={now}
        onPlay={onPlay}
        onRemove={onRemove}
      />,
    );
  }
  return <>{drawn}</>;
});

interface TimelineEntryProps {
  place: string;
  item: Item;
  top: number;
  track: TrackRowDto | undefined;
  texts: HistoryRowTexts;
  now: number;
  onPlay: (trackId: number) => void;
  onRemove: (play: HistoryEventDto, button: HTMLElement) => void;
}

// Drawn again only when its item, position, track or texts change: a scroll frame draws the items
// that come into view, not every item on screen. Its props are compared one by one, without the
// key lists a shallow comparison makes for each item of each frame.
const sameEntry = (a: TimelineEntryProps, b: TimelineEntryProps) =>
  a.place === b.place && a.item === b.item && a.top === b.top && a.track === b.track && a.texts === b.texts && a.now === b.now && a.onPlay === b.onPlay && a.onRemove === b.onRemove;

const TimelineEntry = memo(function TimelineEntry({ place, item, top, track, texts, now, onPlay, onRemove }: TimelineEntryProps) {
  const dayTitle = (dayStart: number) => {
    const kind = dayKind(dayStart, now);
    return kind === "earlier" ? formatDate(dayStart, "long") : texts.t(`day.${kind}`);
  };
  return (
    <li data-zuno-place={place} className="absolute inset-x-0 top-0" style={{ height: heightOf(item), transform: `translateY(${top}px)` }}>
      {item.kind === "day" ? (
        <h2 data-zuno-part="day" className="flex h-11 items-end pb-2 text-sm font-semibold text-muted-foreground">
          {dayTitle(item.dayStart)}
        </h2>
      ) : (
        <HistoryRow play={item.play} track={track} texts={texts} onPlay={onPlay} onRemove={onRemove} />
      )}
    </li>
  );
}, sameEntry);
