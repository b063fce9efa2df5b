// The queue as the screen and the side panel draw it: its rows by section, the counts, and the
// rules of where an entry may move (by a drop, Alt+arrows or "Play next"). History entries stay
// among history, upcoming ones among upcoming, and the current entry never moves.
import type { EntryId, QueueEntryDto } from "../ipc/generated/wire-types";

export type QueueSection = "history" | "current" | "next-up" | "up-next";
export type HeaderSection = Exclude<QueueSection, "history">;

export interface QueueHeaderRow {
  kind: "header";
  key: string;
  section: HeaderSection;
  count: number;
}

export interface QueueEntryRow {
  kind: "entry";
  key: string;
  section: QueueSection;
  entry: QueueEntryDto;
  /** The entry's index in the whole queue. */
  index: number;
}

export type QueueRow = QueueHeaderRow | QueueEntryRow;

export interface QueueRows {
  rows: QueueRow[];
  /** Entries before the current one (0 without a current entry). */
  historyCount: number;
  upcomingCount: number;
}

export const headerRowHeight = 32;
export const entryRowHeight = 56;

const hasCurrent = (entries: readonly unknown[], currentIndex: number) => currentIndex >= 0 && currentIndex < entries.length;

/** Entries after the current one (every entry when none is current). */
export const upcomingCount = (length: number, currentIndex: number) => Math.max(0, length - (currentIndex + 1));

export function buildQueueRows(entries: readonly QueueEntryDto[], currentIndex: number, historyOpen: boolean): QueueRows {
  const valid = hasCurrent(entries, currentIndex);
  const c = valid ? currentIndex : 0;
  const rows: QueueRow[] = [];
  const entryRow = (index: number, section: QueueSection): QueueEntryRow => {
    const entry = entries[index]!;
    return { kind: "entry", key: entry.entryId, section, entry, index };
  };
  if (historyOpen) for (let i = 0; i < c; i++) rows.push(entryRow(i, "history"));
  let start = c;
  if (valid) {
    rows.push({ kind: "header", key: "header:current", section: "current", count: 1 });
    rows.push(entryRow(c, "current"));
    start = c + 1;
  }
  let runEnd = start;
  while (runEnd < entries.length && entries[runEnd]!.nextUp) runEnd++;
  if (runEnd > start) {
    rows.push({ kind: "header", key: "header:next-up", section: "next-up", count: runEnd - start });
    for (let i = start; i < runEnd; i++) rows.push(entryRow(i, "next-up"));
  }
  if (runEnd < entries.length) {
    rows.push({ kind: "header", key: "header:up-next", section: "up-next", count: entries.length - runEnd });
    for (let i = runEnd; i < entries.length; i++) rows.push(entryRow(i, "up-next"));
  }
  return { rows, historyCount: c, upcomingCount: upcomingCount(entries.length, currentIndex) };
}

/** The index of the entry in the queue, -1 when it is not there. */
export const indexOfEntry = (entries: readonly QueueEntryDto[], entryId: EntryId) => entries.findIndex((entry) => entry.entryId === entryId);

/**
 * The index to send to `move_in_queue` when the entry at `from` is dropped on the row at `to`,
 * or null when the drop changes nothing or would cross the current entry.
 */
export function allowedMove(from: number, to: number, currentIndex: number, length: number): number | null {
  if (from < 0 || from >= length || to < 0 || to >= length) return null;
  if (from === to || from === currentIndex || to === currentIndex) return null;
  if (currentIndex >= 0 && from < currentIndex !== to < currentIndex) return null;
  return to;
}

/** Where a drop of `entryId` on the row at `to` moves it, or null. */
export const dropTarget = (entries: readonly QueueEntryDto[], currentIndex: number, entryId: EntryId, to: number) =>
  allowedMove(indexOfEntry(entries, entryId), to, currentIndex, entries.length);

/** Where Alt+Up (-1) or Alt+Down (+1) moves the entry at `index`, or null. */
export const stepTarget = (entries: readonly QueueEntryDto[], currentIndex: number, index: number, delta: -1 | 1) =>
  allowedMove(index, index + delta, currentIndex, entries.length);

/** Where "Play next" moves the entry at `index`: right behind the current entry, whichever
 * side it comes from; null for the current entry or one already there. */
export function playNextTarget(index: number, currentIndex: number): number | null {
  if (index === currentIndex) return null;
  const target = index < currentIndex ? currentIndex : currentIndex + 1;
  return target === index ? null : target;
}

export interface ListedQueue extends QueueRows {
  /** The entry rows alone, in list order. */
  entryRows: QueueEntryRow[];
  /** Where the section headers are among the rows, joined by commas: the rows' heights are the
   * same while this is. */
  headerPlaces: string;
  /** Their entry ids, the visible order a Shift range reads. */
  visibleIds: EntryId[];
}

let lastListed: { entries: readonly QueueEntryDto[]; currentIndex: number; historyOpen: boolean; listed: ListedQueue } | null = null;

/**
 * The rows with their entry rows and ids, built once for a queue state: the screen and the side
 * panel draw the same state, and a queue of 250,000 entries is worth building once.
 */
export function listedQueue(entries: readonly QueueEntryDto[], currentIndex: number, historyOpen: boolean): ListedQueue {
  const held = lastListed;
  if (held && held.entries === entries && held.currentIndex === currentIndex && held.historyOpen === historyOpen) return held.listed;
  const built = buildQueueRows(entries, currentIndex, historyOpen);
  const entryRows: QueueEntryRow[] = [];
  const headers: number[] = [];
  built.rows.forEach((row, at) => (row.kind === "entry" ? entryRows.push(row) : headers.push(at)));
  const listed = { ...built, entryRows, headerPlaces: headers.join(","), visibleIds: entryRows.map((row) => row.entry.entryId) };
  lastListed = { entries, currentIndex, historyOpen, listed };
  return listed;
}

/** The height of the row at an index, from the header places of `listedQueue`. */
export function rowHeights(headerPlaces: string): (index: number) => number {
  const headers = new Set(headerPlaces === "" ? [] : headerPlaces.split(",").map(Number));
  return (index) => (headers.has(index) ? headerRowHeight : entryRowHeight);
}
