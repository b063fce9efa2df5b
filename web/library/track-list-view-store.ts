// How track lists are shown, kept in the page's local storage: table or grid, and the one sort
// that every list without a sort of its own uses. A stored value of another version, or of the
// wrong shape, is ignored and the defaults apply.
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";
import { createStore } from "zustand/vanilla";
import type { SortDirDto, TrackSortDto } from "../ipc/generated/wire-types";


export type TrackViewMode = "table" | "grid";

export interface TrackListViewFields {
  viewMode: TrackViewMode;
  sortKey: TrackSortDto;
  sortDir: SortDirDto;
}

interface TrackListViewState extends TrackListViewFields {
  setViewMode: (mode: TrackViewMode) => void;
  setSort: (key: TrackSortDto, dir: SortDirDto) => void;
  sortBy: (key: TrackSortDto) => void;
}

export const trackListViewStorageKey = "zuno-track-list-view-storage";
const storedVersion = 0;

const trackSorts: readonly TrackSortDto[] = ["artist", "album", "title", "year", "duration", "added", "rating", "relevance"];

export const defaultTrackListView: TrackListViewFields = { viewMode: "table", sortKey: "artist", sortDir: "asc" };

/** The fields of a stored `{state, version}` document that are valid; nothing for another version. */
export function readStoredTrackListView(text: string | null): Partial<TrackListViewFields> | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof stored !== "object" || stored === null) return null;
  const { state, version } = stored as { state?: unknown; version?: unknown };
  if (version !== storedVersion || typeof state !== "object" || state === null) return null;
  const fields = state as Record<string, unknown>;
  const valid: Partial<TrackListViewFields> = {};
  if (fields.viewMode === "table" || fields.viewMode === "grid") valid.viewMode = fields.viewMode;
  if (trackSorts.includes(fields.sortKey as TrackSortDto)) valid.sortKey = fields.sortKey as TrackSortDto;
  if (fields.sortDir === "asc" || fields.sortDir === "desc") valid.sortDir = fields.sortDir;
  return valid;
}

/** The sort after a click on the header of `key`. */
export function nextSort(current: Pick<TrackListViewFields, "sortKey" | "sortDir">, key: TrackSortDto): Pick<TrackListViewFields, "sortKey" | "sortDir"> {
  if (current.sortKey === key) return { sortKey: key, sortDir: current.sortDir === "asc" ? "desc" : "asc" };
  return { sortKey: key, sortDir: "asc" };
}

// Local storage with the version check of `readStoredTrackListView` in front of it.
const checkedStorage: StateStorage = {
  getItem: (name) => {
    const valid = readStoredTrackListView(globalThis.localStorage?.getItem(name) ?? null);
    return valid === null ? null : JSON.stringify({ state: valid, version: storedVersion });
  },
  setItem: (name, value) => globalThis.localStorage?.setItem(name, value),
  removeItem: (name) => globalThis.localStorage?.removeItem(name),
};

export function createTrackListViewStore(storage: StateStorage = checkedStorage) {
  return createStore<TrackListViewState>()(
    persist(
      (set, get) => ({
        ...defaultTrackListView,
        setViewMode: (viewMode) => set({ viewMode }),
        setSort: (sortKey, sortDir) => set({ sortKey, sortDir }),
        sortBy: (key) => set(nextSort(get(), key)),
      }),
      {
        name: trackListViewStorageKey,
        version: storedVersion,
        storage: createJSONStorage(() => storage),
        partialize: ({ viewMode, sortKey, sortDir }) => ({ viewMode, sortKey, sortDir }),
      },
    ),
  );
}

export const trackListViewStore = createTrackListViewStore();
