// The virtual body of a list of fixed-height rows in a scroll box, shared by the track and
// playlist tables and the queue (whose section headers are shorter than its entries): which rows
// are drawn (those on screen and an overscan), the window of them the data pages follow, the
// spacers above and below, and each row's key by its slot (`RowSlots`), so a row scrolled out
// hands its element to a row scrolled in, however far the scroll jumps.
// Also what the tables' keys share: the context menu's place for the active row, and the reset
// of the selection when the list shown changes.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";

import { RowSlots } from "./row-slots";
import { SteadyWindow } from "./steady-window";

/** Rows drawn from `start` to `end`, both included. */
export interface RowRange {
  start: number;
  end: number;
}

/** Rows drawn beyond each end of the box at rest, and while the box scrolls: a scroll moves the
 * rows in the same frame it draws them, and a quick one leaves the extra rows unseen, so a
 * scroll draws few of them. */
const defaultRestingOverscan = 10;
const scrollingOverscan = 3;

/** The class of a stand-in row whose page loads: it pulses, except while the box scrolls, when
 * the box carries `data-scrolling` and no row starts an animation of its own (rows flash by
 * faster than a pulse, and each animation would cost a style pass every frame). */
export const loadingRowClass = "animate-pulse [[data-scrolling]_&]:animate-none";

/** The range a table asks for before its box is measured. */
export const initialRowRange: RowRange = { start: 0, end: 30 };

export interface VirtualRowsOptions {
  box: HTMLElement | null;
  count: number;
  rowHeight: number;
  /** The height of the row at an index, where rows differ (the same function while the rows
   * stay the same: a new one measures every row again); `rowHeight` otherwise. */
  heightOf?: (index: number) => number;
  /** The sticky header's height, kept clear when a row is scrolled to. */
  headerHeight: number;
  /** Set to the scroll to a row, for the table's keys. */
  scrollTo?: RefObject<(index: number) => void>;
  /** Rows drawn beyond each end of the box at rest. */
  restingOverscan?: number;
}

/** Where a row scrolled to comes to rest in the box: as the virtualiser aligns it. */
export type RowAlign = "start" | "center" | "end" | "auto";

export interface VirtualRows {
  /** The drawn rows' indexes, in order. */
  indexes: number[];
  /** The window the data pages follow: the first to the last drawn row. */
  range: RowRange;
  paddingTop: number;
  paddingBottom: number;
  slotKey: (index: number) => number;
  /** Scrolls the row at `index` into view. */
  scrollToIndex: (index: number, align?: RowAlign) => void;
  /** Whether any part of the row at `index` is in the box, from the virtualiser's own offset and
   * size (reading the box's would force a layout after every draw). */
  inView: (index: number) => boolean;
  /** Whether the row at `index` already rests at the box's top (below the sticky header), from
   * the virtualiser's own offset: a scroll there would change nothing, yet reads the box's size. */
  atStart: (index: number) => boolean;
}

export function useVirtualRows({ box, count, rowHeight, heightOf, headerHeight, scrollTo, restingOverscan = defaultRestingOverscan }: VirtualRowsOptions): VirtualRows {
  const [slots] = useState(() => new RowSlots());
  const [scrolling, setScrolling] = useState(false);
  // The virtualiser's callbacks stay the same functions from one frame to the next.
  const getScrollElement = useCallback(() => box, [box]);
  const sameHeight = useCallback(() => rowHeight, [rowHeight]);
  const estimateSize = heightOf ?? sameHeight;
  // The virtualiser works its rows' places out again only when their count or keys change: new
  // heights come with new keys.
  const getItemKey = useMemo(() => (estimateSize === sameHeight ? undefined : (index: number) => index), [estimateSize, sameHeight]);
  // Told on every scroll event: the state is set only when scrolling starts or stops, as even a
  // state set to the value it holds can draw the rows once more.
  const scrollingNow = useRef(false);
  const onChange = useCallback((instance: { isScrolling: boolean }) => {
    if (instance.isScrolling === scrollingNow.current) return;
    scrollingNow.current = instance.isScrolling;
    setScrolling(instance.isScrolling);
  }, []);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count,
    getScrollElement,
    estimateSize,
    ...(getItemKey && { getItemKey }),
    overscan: scrolling ? scrollingOverscan : restingOverscan,
    scrollPaddingStart: headerHeight,
    onChange,
  });
  useLayoutEffect(() => {
    if (scrollTo) scrollTo.current = (index) => virtualizer.scrollToIndex(index);
  });
  useLayoutEffect(() => {
    box?.toggleAttribute("data-scrolling", scrolling);
  }, [box, scrolling]);

  const rendered = virtualizer.getVirtualItems();
  const [steady] = useState(() => new SteadyWindow());
  const virtualFirst = rendered[0]?.index;
  const virtualLast = rendered.at(-1)?.index;
  const drawnRows = virtualFirst === undefined || virtualLast === undefined ? undefined : steady.rows(virtualFirst, virtualLast, count, scrolling);
  const first = drawnRows?.start;
  const last = drawnRows?.end;
  // The drawn rows are the indexes from the first to the last: the window the pages follow is
  // known in the same render that draws it, so a scroll asks for its pages without a render of
  // its own.
  const range = useMemo(() => (first === undefined || last === undefined ? initialRowRange : { start: first, end: last }), [first, last]);
  const indexes = useMemo(() => (first === undefined || last === undefined ? [] : Array.from({ length: last - first + 1 }, (_, at) => first + at)), [first, last]);
  slots.assign(indexes);
  const slotKey = useCallback((index: number) => slots.slotOf(index) ?? -1 - index, [slots]);

  const paddingTop = first === undefined ? 0 : (virtualizer.measurementsCache[first]?.start ?? 0);
  const paddingBottom = last === undefined ? 0 : virtualizer.getTotalSize() - (virtualizer.measurementsCache[last]?.end ?? 0);
  // The virtualiser is one object for the list's life, so these stay the same functions.
  const scrollToIndex = useCallback((index: number, align: RowAlign = "auto") => virtualizer.scrollToIndex(index, { align }), [virtualizer]);
  const inView = useCallback(
    (index: number) => {
      const measured = virtualizer.measurementsCache[index];
      if (!measured || virtualizer.scrollRect === null) return false;
      const top = virtualizer.scrollOffset ?? 0;
      return measured.end > top && measured.start < top + virtualizer.scrollRect.height;
    },
    [virtualizer],
  );
  const atStart = useCallback(
    (index: number) => {
      const measured = virtualizer.measurementsCache[index];
      return measured !== undefined && virtualizer.scrollOffset === measured.start - headerHeight;
    },
    [virtualizer, headerHeight],
  );
  return { indexes, range, paddingTop, paddingBottom, slotKey, scrollToIndex, inView, atStart };
}

/** Marks `name` once in the page's timeline at the first animation frame that draws loaded rows:
 * the rows are in the document once the render that holds them commits, and the frame after that
 * paints them (for measuring start-up). */
export function useFirstRowsMark(name: string, anyLoaded: boolean): void {
  const asked = useRef(false);
  useLayoutEffect(() => {
    if (!anyLoaded || asked.current || performance.getEntriesByName(name).length > 0) return;
    asked.current = true;
    requestAnimationFrame((frame) => {
      if (performance.getEntriesByName(name).length === 0) performance.mark(name, { startTime: frame });
    });
  }, [anyLoaded, name]);
}

/** Rows drawn beyond each end of the box until a list's first loaded rows are on screen: the
 * frame that first shows rows builds few it does not show, and the resting overscan's rows come
 * in the frames after it. */
export const firstDrawOverscan = 2;

/** Calls `then` once `ready` holds and the frame after that render is painted (an animation
 * frame, then a task): for work the frame should not wait for. */
export function useAfterPaint(ready: boolean, then: () => void): void {
  const latest = useRef(then);
  useLayoutEffect(() => {
    latest.current = then;
  });
  useEffect(() => {
    if (!ready) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => latest.current(), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [ready]);
}

/** The drawn rows between the spacers that stand for the rows not drawn. */
export function VirtualRowSpacers({ rows, children }: { rows: VirtualRows; children: ReactNode }) {
  return (
    <>
      {rows.paddingTop > 0 && <div aria-hidden style={{ height: rows.paddingTop }} />}
      {children}
      {rows.paddingBottom > 0 && <div aria-hidden style={{ height: rows.paddingBottom }} />}
    </>
  );
}

/** Where the context menu key opens the menu: under the row's start, or below the header when the
 * row is scrolled away. */
export function rowMenuPoint(rowElementId: string, box: HTMLElement | null, headerHeight: number): { x: number; y: number } | null {
  const element = rowElementId ? document.getElementById(rowElementId) : null;
  if (element) {
    const rect = element.getBoundingClientRect();
    return { x: rect.left + 16, y: rect.bottom };
  }
  const table = box?.getBoundingClientRect();
  return table ? { x: table.left + 16, y: table.top + headerHeight } : null;
}

/** Runs `reset` whenever `scope` (what the list shows) changes after the first render. */
export function useResetOnScope(scope: string, reset: () => void): void {
  const shown = useRef(scope);
  useEffect(() => {
    if (shown.current === scope) return;
    shown.current = scope;
    reset();
  }, [scope, reset]);
}
