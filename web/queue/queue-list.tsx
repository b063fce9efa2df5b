// The queue as a virtualised multi-select list box: the history toggle, the section headers and
// the entry rows, the list's keys, the focus that follows moves and removals, and the scroll to
// the current entry (on the first draw, and on a track change unless the user scrolled away).
// The drawn rows are the shared virtual rows' (fewer extra rows while scrolling). An entry row
// keeps its element while it stays drawn, and a row scrolled in takes the element of one scrolled
// out (rows are keyed by slot), so a scroll builds and tears down nothing.
import { ChevronRight } from "lucide-react";
import { useCallback, useDeferredValue, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent, type MouseEvent } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import type { EntryId } from "../ipc/generated/wire-types";
import { playerStore } from "../ipc/player-store";
import { trackInspectorStore } from "../library/track-inspector-store";
import { cn } from "../ui/cn";
import { isDragActive } from "../ui/drag-state";
import { RowSlots } from "../ui/row-slots";
import { startKeyboardDrag } from "../ui/use-drag-source";
import { useVirtualRows, VirtualRowSpacers } from "../ui/virtual-rows";
import { activeEntryRow, focusAfterRemoval } from "./queue-keys";
import { QueueRow, queueRowTexts, type QueueRowHandlers } from "./queue-row";
import { dropTarget, entryRowHeight, listedQueue, rowHeights, stepTarget, type QueueEntryRow } from "./queue-rows";
import { queueSelectionStore } from "./queue-selection-store";
import { useQueueTracks } from "./queue-tracks";
import { useQueueActions } from "./use-queue-actions";

/** How long a focus asked for waits for its row to be drawn. */
const pendingFocusMs = 1000;
const overscan = 8;

interface PendingFocus {
  entryId: EntryId;
  until: number;
}

export function QueueList({ label }: { label?: string }) {
  const t = useTranslator("screens.queue");
  const texts = useMemo(() => queueRowTexts(t), [t]);
  // The queue as the core last sent it, drawn in a task after the one that brought it: the event
  // of a long queue's change spends its task parsing the state, and the rows are worked out in
  // tasks of their own (the list shows the queue before the change until then).
  const sent = useStore(playerStore, useShallow((state) => ({ entries: state.entries, currentIndex: state.currentIndex })));
  const { entries, currentIndex } = useDeferredValue(sent);
  const selection = useSyncExternalStore(queueSelectionStore.subscribe, queueSelectionStore.get);
  const actions = useQueueActions();
  const { rows, historyCount, entryRows, visibleIds, headerPlaces } = listedQueue(entries, currentIndex, selection.historyOpen);
  const [focusedId, setFocusedId] = useState<EntryId | null>(null);
  const [announcement, setAnnouncement] = useState("");
  const pending = useRef<PendingFocus | null>(null);
  const box = useRef<HTMLDivElement | null>(null);
  // The virtual rows need the box once it exists: a ref's value alone would reach them only
  // after the rows' first layout.
  const [scrollBox, setScrollBox] = useState<HTMLDivElement | null>(null);
  const attachBox = useCallback((element: HTMLDivElement | null) => {
    box.current = element;
    setScrollBox(element);
  }, []);

  useEffect(() => {
    const held = queueSelectionStore.get();
    if (held.selected.size === 0 && held.anchor === null) return;
    queueSelectionStore.prune(new Set(entries.map((entry) => entry.entryId)));
  }, [entries]);

  // Kept the same while the headers stay where they were (a shuffle, a move within a section): a
  // new function makes the virtualiser place every row again, 250,000 of them in a full queue.
  const heightOf = useMemo(() => rowHeights(headerPlaces), [headerPlaces]);
  const virtual = useVirtualRows({ box: scrollBox, count: rows.length, rowHeight: entryRowHeight, heightOf, headerHeight: 0, restingOverscan: overscan });
  const { indexes, scrollToIndex, atStart } = virtual;

  // The drawn entries: their keys for the slots, and the first and last queue index, whose
  // blocks of tracks are asked for (the window and its overscan, never the whole queue).
  const drawn = useMemo(() => {
    const keys: string[] = [];
    let first = -1;
    let last = -1;
    for (const at of indexes) {
      const row = rows[at];
      if (row?.kind !== "entry") continue;
      keys.push(row.key);
      if (first < 0) first = row.index;
      last = row.index;
    }
    return { keys, first, last };
  }, [indexes, rows]);
  const [slots] = useState(() => new RowSlots<string>());
  slots.assign(drawn.keys);
  const tracks = useQueueTracks(entries, drawn.first, drawn.last);

  // Looked up once per queue state and focus, not on every draw of a scroll.
  const active = useMemo(() => activeEntryRow(entryRows, focusedId), [entryRows, focusedId]);
  const currentRow = useMemo(() => rows.findIndex((row) => row.kind === "entry" && row.section === "current"), [rows]);
  const activeDrawn = active !== null && drawn.keys.includes(active.key);

  // The latest values for the handlers, which stay the same functions for the rows' sake.
  const latest = useRef({ entries, currentIndex, visibleIds, entryRows, selection, active });
  useLayoutEffect(() => {
    latest.current = { entries, currentIndex, visibleIds, entryRows, selection, active };
  });

  const focusEntry = useCallback((entryId: EntryId | null) => {
    if (entryId === null) return;
    pending.current = { entryId, until: performance.now() + pendingFocusMs };
    setFocusedId(entryId);
  }, []);

  const removeWithSelection = useCallback(
    (entryId: EntryId) => {
      const { selected } = latest.current.selection;
      void actions.removeEntries(selected.has(entryId) ? [...selected] : [entryId]);
    },
    [actions],
  );

  const handlers = useMemo<QueueRowHandlers>(
    () => ({
      onSelect: (entryId: EntryId, event: MouseEvent) => {
        queueSelectionStore.click(entryId, latest.current.visibleIds, { ctrl: event.ctrlKey || event.metaKey, shift: event.shiftKey });
        setFocusedId(entryId);
      },
      onPlay: (entryId) => void actions.playNow(entryId),
      onPlayNext: (entryId) => void actions.playNext(entryId),
      onRemove: removeWithSelection,
      onDetails: (trackId) => trackInspectorStore.getState().inspect(trackId),
      onDrop: (entryId, targetIndex) => {
        const { entries: held, currentIndex: current } = latest.current;
        const to = dropTarget(held, current, entryId, targetIndex);
        if (to !== null) void actions.moveEntry(entryId, to);
      },
      onFocusEntry: setFocusedId,
    }),
    [actions, removeWithSelection],
  );

  // A focus asked for lands as soon as its row is drawn, within its time.
  useEffect(() => {
    const wanted = pending.current;
    if (!wanted) return;
    if (performance.now() > wanted.until) {
      pending.current = null;
      return;
    }
    const index = rows.findIndex((row) => row.key === wanted.entryId);
    if (index < 0) return;
    const element = box.current?.querySelector<HTMLElement>(`[data-entry-id="${CSS.escape(wanted.entryId)}"]`);
    if (!virtual.inView(index) || !element) virtual.scrollToIndex(index, "auto");
    if (element) {
      element.focus({ preventScroll: true });
      pending.current = null;
    }
  });

  // The scroll to the current entry: its header at the top on the first draw, and again when the
  // current entry changes while its row was in view (or there was none).
  const currentId = entries[currentIndex]?.entryId ?? null;
  const historyOpen = selection.historyOpen;
  const scrolled = useRef<{ currentId: EntryId | null; historyOpen: boolean; inView: boolean } | null>(null);
  useEffect(() => {
    // Until the box is there, the rows cannot be scrolled.
    if (!scrollBox) return;
    const held = scrolled.current;
    const header = rows.findIndex((row) => row.key === "header:current");
    // Left alone when the header is already at the top, as it stays over a track change with the
    // history closed: the virtualiser's scroll would read the box's size and so lay the page out
    // in the middle of the change.
    const toCurrent = () => {
      if (header >= 0 && !atStart(header)) scrollToIndex(header, "start");
    };
    if (held === null) {
      if (rows.length === 0) return;
      toCurrent();
    } else if (held.currentId !== currentId && (held.currentId === null || held.inView)) {
      toCurrent();
    } else if (held.historyOpen !== historyOpen && held.inView) {
      // History opening above (or closing) keeps the current entry where the user saw it.
      toCurrent();
    }
    scrolled.current = { currentId, historyOpen, inView: held?.inView ?? true };
  }, [currentId, historyOpen, rows, scrollBox, scrollToIndex, atStart]);
  // Whether the current row is in view, read after every draw (scrolls draw too).
  useEffect(() => {
    if (scrolled.current === null) return;
    scrolled.current.inView = currentRow < 0 || virtual.inView(currentRow);
  });

  const goTo = (target: QueueEntryRow | undefined, extend: boolean, from: QueueEntryRow) => {
    if (!target) return;
    if (extend) {
      const held = queueSelectionStore.get();
      const ids = latest.current.visibleIds;
      if (held.selected.size === 0 || held.anchor === null) queueSelectionStore.click(from.entry.entryId, ids);
      queueSelectionStore.click(target.entry.entryId, ids, { shift: true });
    }
    focusEntry(target.entry.entryId);
  };

  const stepEntry = async (row: QueueEntryRow, delta: -1 | 1) => {
    const { entries: held, currentIndex: current } = latest.current;
    const to = stepTarget(held, current, row.index, delta);
    if (to === null) return;
    pending.current = { entryId: row.entry.entryId, until: performance.now() + pendingFocusMs };
    if (await actions.moveEntry(row.entry.entryId, to)) {
      setAnnouncement(t("moved", { position: to + 1, total: held.length }));
      focusEntry(row.entry.entryId);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.defaultPrevented || isDragActive()) return;
    const element = event.target as HTMLElement;
    // Keys pressed on a control inside a row (its remove button) are the control's.
    if (element !== event.currentTarget && element.getAttribute("role") !== "option") return;
    const { active: row, entryRows: listed, selection: held, visibleIds: ids } = latest.current;
    if (!row) return;
    const at = listed.indexOf(row);
    const withCommand = event.ctrlKey || event.metaKey;
    switch (event.key) {
      case "ArrowUp":
      case "ArrowDown": {
        event.preventDefault();
        const delta = event.key === "ArrowUp" ? -1 : 1;
        if (event.altKey) void stepEntry(row, delta);
        else goTo(listed[Math.min(listed.length - 1, Math.max(0, at + delta))], event.shiftKey, row);
        return;
      }
      case "Home":
      case "End":
        event.preventDefault();
        goTo(event.key === "Home" ? listed[0] : listed[listed.length - 1], event.shiftKey, row);
        return;
      case "Enter":
        if (event.altKey) {
          startKeyboardDrag(`queue-entry:${row.entry.entryId}`, event);
          return;
        }
        event.preventDefault();
        void actions.playNow(row.entry.entryId);
        return;
      case " ":
        event.preventDefault();
        queueSelectionStore.toggle(row.entry.entryId);
        return;
      case "Delete":
      case "Backspace": {
        event.preventDefault();
        const { entries: queued, currentIndex: current } = latest.current;
        const chosen = held.selected.has(row.entry.entryId) ? held.selected : new Set([row.entry.entryId]);
        const removed = new Set([...chosen].filter((id) => id !== queued[current]?.entryId));
        if (removed.size === 0) return;
        focusEntry(focusAfterRemoval(listed, at, removed));
        void actions.removeEntries([...removed]);
        return;
      }
      case "Escape":
        if (held.selected.size === 0) return;
        event.preventDefault();
        event.stopPropagation();
        queueSelectionStore.clear();
        return;
      default:
        if (withCommand && !event.altKey && (event.key === "a" || event.key === "A")) {
          event.preventDefault();
          queueSelectionStore.selectAll(ids);
        }
    }
  };

  const total = entries.length;
  return (
    <div data-zuno="queue-list" className="flex min-h-0 flex-1 flex-col">
      {historyCount > 0 && (
        <button
          type="button"
          data-zuno-part="history-toggle"
          aria-expanded={selection.historyOpen}
          onClick={() => queueSelectionStore.toggleHistory()}
          className="flex h-8 items-center gap-1 rounded-md px-2 text-left text-xs font-medium text-muted-foreground hover:bg-accent/60 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <ChevronRight aria-hidden="true" size={14} className={cn("transition-transform", selection.historyOpen && "rotate-90")} />
          {t("section.history", { count: formatNumber(historyCount) })}
        </button>
      )}
      <div
        ref={attachBox}
        role="listbox"
        aria-multiselectable="true"
        aria-label={label ?? t("list_label")}
        tabIndex={activeDrawn ? -1 : 0}
        onKeyDown={onKeyDown}
        className="relative min-h-0 flex-1 overflow-y-auto outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <VirtualRowSpacers rows={virtual}>
          {indexes.map((at) => {
            const row = rows[at];
            if (!row) return null;
            if (row.kind === "header") {
              return (
                <div
                  key={row.key}
                  role="presentation"
                  data-zuno-part="section-header"
                  data-section={row.section}
                  className="flex h-8 w-full items-end px-2 pb-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground"
                >
                  {row.section === "current" ? t("section.current") : `${t(`section.${row.section}`)} · ${formatNumber(row.count)}`}
                </div>
              );
            }
            return (
              <QueueRow
                key={slots.slotOf(row.key)}
                row={row}
                track={tracks.track(row.entry.trackId)}
                trackState={tracks.state(row.index, row.entry.trackId)}
                total={total}
                selected={selection.selected.has(row.entry.entryId)}
                tabStop={active?.key === row.key}
                t={t}
                texts={texts}
                handlers={handlers}
              />
            );
          })}
        </VirtualRowSpacers>
      </div>
      <div aria-live="polite" className="sr-only">
        {announcement}
      </div>
    </div>
  );
}
