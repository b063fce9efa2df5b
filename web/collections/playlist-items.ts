// A playlist's items as its page shows them: in stored order, page by page (200 rows a page, only
// the pages in view), or as a view sorted in the page over the whole playlist (loaded once in
// requests of 500, at most 10,000 rows kept). Every loaded item carries its order index, its place
// in the stored order, so an edit made from a sorted view still knows where the item stands.
import { keepPreviousData, queryOptions, useQueries, useQuery } from "@tanstack/react-query";
import { useCallback, useMemo } from "react";

import { currentLanguage } from "../i18n/translator";
import { useTranslation } from "react-i18next";
import type { ListSelection } from "../ui/list-selection";
import type { PlaylistDto, PlaylistItemDto, PlaySource } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";

export type PlaylistItemSort = "custom" | "title" | "artist" | "album" | "added" | "duration";
export type SortDir = "asc" | "desc";

export interface PlaylistView {
  sort: PlaylistItemSort;
  dir: SortDir;
}

/** An item with its place in the playlist's stored order. */
export interface PlaylistViewItem extends PlaylistItemDto {
  orderIndex: number;
}

/** A row taken from the table for an action. */
export interface PlaylistRowRef {
  itemId: number;
  trackId: number;
  viewIndex: number;
  orderIndex: number;
}

export const storedPageSize = 200;
export const sortedRequestSize = 500;
/** The most rows a sorted view keeps, a selection resolves and one play queues. */
export const viewRowLimit = 10_000;
export const selectionChunkSize = 500;
/** A play from a row queues up to this many rows before it. */
export const playRowsBefore = 50;

export type FetchItems = PlaylistApi["items"];

/** The stored-order pages beyond page 0 that cover the view range [start, end]. */
export function pagesForRange(start: number, end: number, total: number): number[] {
  const first = Math.max(1, Math.floor(start / storedPageSize));
  const last = Math.min(Math.ceil(total / storedPageSize) - 1, Math.floor(end / storedPageSize));
  const pages: number[] = [];
  for (let page = first; page <= last; page += 1) pages.push(page);
  return pages;
}

const withOrder = (rows: readonly PlaylistItemDto[], from: number): PlaylistViewItem[] => rows.map((row, i) => ({ ...row, orderIndex: from + i }));

// One collator per language: base sensitivity (case and accents aside), numbers by value.
const collators = new Map<string, Intl.Collator>();
export function itemCollator(language: string): Intl.Collator {
  let collator = collators.get(language);
  if (!collator) {
    collator = new Intl.Collator(language, { sensitivity: "base", numeric: true });
    collators.set(language, collator);
  }
  return collator;
}

type Compare = (a: PlaylistViewItem, b: PlaylistViewItem) => number;

function compareBy(sort: Exclude<PlaylistItemSort, "custom">, collator: Intl.Collator): Compare {
  switch (sort) {
    case "title":
      return (a, b) => collator.compare(a.track.title, b.track.title);
    case "artist":
      return (a, b) => collator.compare(a.track.artist, b.track.artist);
    case "album":
      return (a, b) => collator.compare(a.track.album, b.track.album);
    case "added":
      return (a, b) => a.addedAt - b.addedAt;
    case "duration":
      return (a, b) => a.track.durationMs - b.track.durationMs;
  }
}

/** The items sorted for the view; ties keep the stored order, in either direction. */
export function sortItems(items: readonly PlaylistViewItem[], view: PlaylistView, collator: Intl.Collator): PlaylistViewItem[] {
  if (view.sort === "custom") return [...items];
  const compare = compareBy(view.sort, collator);
  const sign = view.dir === "desc" ? -1 : 1;
  return [...items].sort((a, b) => sign * compare(a, b) || a.orderIndex - b.orderIndex);
}

/** The whole playlist in stored order, in requests of 500, up to 10,000 rows. */
export async function loadAllItems(fetchItems: FetchItems, playlistId: number): Promise<{ rows: PlaylistViewItem[]; total: number }> {
  const rows: PlaylistViewItem[] = [];
  let total = 0;
  for (;;) {
    const page = await fetchItems(playlistId, rows.length, sortedRequestSize);
    total = page.total;
    rows.push(...withOrder(page.rows, rows.length));
    if (page.rows.length < sortedRequestSize || rows.length >= Math.min(total, viewRowLimit)) break;
  }
  return { rows: rows.slice(0, viewRowLimit), total };
}

/** The stored-order items of [start, end), in calls of at most 500, stopping at a short answer. */
export async function loadStoredRange(fetchItems: FetchItems, playlistId: number, start: number, end: number): Promise<PlaylistViewItem[]> {
  const rows: PlaylistViewItem[] = [];
  for (let offset = start; offset < end; ) {
    const asked = Math.min(sortedRequestSize, end - offset);
    const page = await fetchItems(playlistId, offset, asked);
    rows.push(...withOrder(page.rows, offset));
    offset += page.rows.length;
    if (page.rows.length < asked) break;
  }
  return rows;
}

export type LoadRange = (start: number, end: number) => Promise<PlaylistViewItem[]>;

/** The selected rows in view order: chunks of at most 500 indexes, one after another, up to 10,000 rows. */
export async function collectSelectedRows(selection: ListSelection, loadRange: LoadRange): Promise<PlaylistRowRef[]> {
  const rows: PlaylistRowRef[] = [];
  for (const chunk of selection.chunks(selectionChunkSize)) {
    const room = viewRowLimit - rows.length;
    if (room <= 0) break;
    const end = Math.min(chunk.end, chunk.start + room);
    const items = await loadRange(chunk.start, end);
    items.forEach((item, i) => rows.push(rowRef(item, chunk.start + i)));
  }
  return rows.slice(0, viewRowLimit);
}

export const rowRef = (item: PlaylistViewItem, viewIndex: number): PlaylistRowRef => ({
  itemId: item.itemId,
  trackId: item.track.id,
  viewIndex,
  orderIndex: item.orderIndex,
});

/** The view range a play from row `index` queues, and the row's place in it. */
export function playRangeFor(index: number): { start: number; end: number; before: number } {
  const before = Math.min(index, playRowsBefore);
  return { start: index - before, end: index - before + viewRowLimit, before };
}

/** What a play from this playlist names as its source. */
export const playlistSource = (playlist: Pick<PlaylistDto, "id" | "name">): PlaySource => ({ kind: "playlist", id: playlist.id, label: playlist.name });

/** The start index of a play whose range loaded `loaded` ids. */
export const playStartIndex = (before: number, loaded: number) => Math.max(0, Math.min(before, loaded - 1));

export interface StoredPage {
  rows: PlaylistViewItem[];
  total: number;
}

/**
 * The loaded stored-order pages after `itemIds` moved as one block to `target`, as the core will
 * store them; null unless every moved item and every row between them and the target is loaded.
 * Rows outside that span keep their places, so only the pages holding it change.
 */
export function movedStoredPages(pages: ReadonlyMap<number, StoredPage>, itemIds: readonly number[], target: number): Map<number, StoredPage> | null {
  const rows = new Map<number, PlaylistViewItem>();
  for (const [page, data] of pages) data.rows.forEach((row, i) => rows.set(page * storedPageSize + i, row));
  const moving = new Set(itemIds);
  const at = [...rows].filter(([, row]) => moving.has(row.itemId)).map(([index]) => index);
  if (at.length !== moving.size || at.length === 0) return null;
  const low = Math.min(Math.min(...at), target);
  const high = Math.max(Math.max(...at) + 1, target + at.length);
  const span: PlaylistViewItem[] = [];
  for (let index = low; index < high; index += 1) {
    const row = rows.get(index);
    if (!row) return null;
    span.push(row);
  }
  const block = span.filter((row) => moving.has(row.itemId));
  const rest = span.filter((row) => !moving.has(row.itemId));
  rest.splice(target - low, 0, ...block);
  const changed = new Map<number, StoredPage>();
  rest.forEach((row, i) => {
    const index = low + i;
    const page = Math.floor(index / storedPageSize);
    const held = changed.get(page) ?? { ...pages.get(page)!, rows: [...pages.get(page)!.rows] };
    held.rows[index % storedPageSize] = { ...row, orderIndex: index };
    changed.set(page, held);
  });
  return changed;
}

const pageOptions = (fetchItems: FetchItems, playlistId: number, page: number) =>
  queryOptions({
    queryKey: playlistKeys.itemsPage(playlistId, page),
    queryFn: async () => {
      const answer = await fetchItems(playlistId, page * storedPageSize, storedPageSize);
      return { rows: withOrder(answer.rows, page * storedPageSize), total: answer.total };
    },
  });

const allItemsOptions = (fetchItems: FetchItems, playlistId: number) =>
  queryOptions({ queryKey: playlistKeys.itemsAll(playlistId), queryFn: () => loadAllItems(fetchItems, playlistId) });

/** The language the page shows, following switches. */
function useLanguage(): string {
  const { i18n } = useTranslation();
  return i18n.language || currentLanguage();
}

// Each loaded list is sorted once per view and language, however many hooks read it.
const sortedViews = new WeakMap<readonly PlaylistViewItem[], Map<string, PlaylistViewItem[]>>();
function sortedOnce(rows: readonly PlaylistViewItem[], view: PlaylistView, language: string): PlaylistViewItem[] {
  let views = sortedViews.get(rows);
  if (!views) {
    views = new Map();
    sortedViews.set(rows, views);
  }
  const key = `${view.sort} ${view.dir} ${language}`;
  let sorted = views.get(key);
  if (!sorted) {
    sorted = sortItems(rows, view, itemCollator(language));
    views.set(key, sorted);
  }
  return sorted;
}

/** The sorted view's items, or undefined in stored order. */
function useSortedItems(playlistId: number, view: PlaylistView, fetchItems: FetchItems) {
  const sorted = view.sort !== "custom";
  const all = useQuery({ ...allItemsOptions(fetchItems, playlistId), enabled: sorted });
  const language = useLanguage();
  const { sort, dir } = view;
  const rows = useMemo(() => (sorted && all.data ? sortedOnce(all.data.rows, { sort, dir }, language) : undefined), [sorted, all.data, sort, dir, language]);
  return { all, rows };
}

export interface PlaylistItemsState {
  /** Rows the view has. */
  count: number;
  /** Items the playlist has. */
  total: number;
  truncated: boolean;
  itemAt: (index: number) => PlaylistViewItem | undefined;
  isPending: boolean;
  error: Error | null;
  refetch: () => void;
}

export function usePlaylistItems(playlistId: number, view: PlaylistView, range: { start: number; end: number }, fetchItems: FetchItems = playlistApi.items): PlaylistItemsState {
  const stored = view.sort === "custom";
  const first = useQuery({ ...pageOptions(fetchItems, playlistId, 0), placeholderData: keepPreviousData, enabled: stored });
  const storedTotal = first.data?.total ?? 0;
  const later = stored ? pagesForRange(range.start, range.end, storedTotal) : [];
  const pages = useQueries({ queries: later.map((page) => pageOptions(fetchItems, playlistId, page)) });
  const { all, rows: sortedRows } = useSortedItems(playlistId, view, fetchItems);

  if (!stored) {
    const total = all.data?.total ?? 0;
    const count = sortedRows?.length ?? 0;
    return {
      count,
      total,
      truncated: total > count,
      itemAt: (index) => sortedRows?.[index],
      isPending: all.isPending,
      error: all.error,
      refetch: () => void all.refetch(),
    };
  }
  return {
    count: storedTotal,
    total: storedTotal,
    truncated: false,
    itemAt: (index) => {
      const page = Math.floor(index / storedPageSize);
      const data = page === 0 ? first.data : pages[later.indexOf(page)]?.data;
      return data?.rows[index % storedPageSize];
    },
    isPending: first.isPending,
    error: first.error,
    refetch: () => void first.refetch(),
  };
}

/** The items of a view range [start, end): a slice of the sorted view, or stored-order requests. */
export function usePlaylistItemRange(playlistId: number, view: PlaylistView, fetchItems: FetchItems = playlistApi.items): LoadRange {
  const { rows } = useSortedItems(playlistId, view, fetchItems);
  const sorted = view.sort !== "custom";
  return useCallback(
    async (start, end) => {
      if (end <= start) return [];
      if (sorted) return (rows ?? []).slice(start, end);
      return loadStoredRange(fetchItems, playlistId, start, end);
    },
    [sorted, rows, fetchItems, playlistId],
  );
}
