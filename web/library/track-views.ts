// The saved views of the Tracks screen, as plain rules over the stored list (`layout.trackViews`):
// which stored views are offered, saving under a name (an existing name, trimmed and ignoring
// case, is replaced in place), the fresh id of a new view, removing and putting one back.
// Labels are not part of a view. At most 20 are stored.
import { normalizeTrackColumns, sanitizeTrackColumns, type TrackColumnId } from "./track-columns";
import type { SortDirDto, TrackSortDto, TrackView as StoredTrackView } from "../ipc/generated/wire-types";

export type SavedViewSort = Exclude<TrackSortDto, "relevance">;

export interface TrackView {
  id: string;
  name: string;
  sort: SavedViewSort;
  dir: SortDirDto;
  columns: TrackColumnId[];
  text: string;
  liked: boolean;
}

/** What the screen shows now, as a view would keep it. */
export interface CurrentTrackView {
  sort: TrackSortDto;
  dir: SortDirDto;
  columns: readonly TrackColumnId[];
  text: string;
  liked: boolean;
}

export interface BuiltInTrackView extends Omit<TrackView, "name"> {
  /** Key of its name under `components.track_views`. */
  label: string;
}

export const maxTrackViews = 20;
export const maxViewNameLength = 40;
const maxIdLength = 24;

export const savedViewSorts: readonly SavedViewSort[] = ["artist", "album", "title", "year", "duration", "added", "rating"];

export const builtInTrackViews: readonly BuiltInTrackView[] = [
  { id: "recently-added", label: "view_recently_added", sort: "added", dir: "desc", columns: ["artist", "album", "added", "duration"], text: "", liked: false },
  { id: "title-az", label: "view_title_az", sort: "title", dir: "asc", columns: ["artist", "album", "duration"], text: "", liked: false },
];

/** The form two names are compared in: trimmed, lower-cased. */
export const viewNameKey = (name: string): string => name.trim().toLowerCase();

const asRecord = (value: unknown): Record<string, unknown> | null => (typeof value === "object" && value !== null ? (value as Record<string, unknown>) : null);

/** The stored views that can be offered (a known sort), each with its columns normalised. */
export function offeredTrackViews(stored: readonly unknown[]): TrackView[] {
  return stored.flatMap((entry) => {
    const view = asRecord(entry);
    if (!view || !savedViewSorts.includes(view.sort as SavedViewSort) || typeof view.id !== "string" || typeof view.name !== "string") return [];
    return [
      {
        id: view.id,
        name: view.name,
        sort: view.sort as SavedViewSort,
        dir: view.dir === "desc" ? "desc" : "asc",
        columns: normalizeTrackColumns(view.columns),
        text: typeof view.text === "string" ? view.text : "",
        liked: view.liked === true,
      } satisfies TrackView,
    ];
  });
}

const storedId = (entry: unknown): unknown => asRecord(entry)?.id;
const storedName = (entry: unknown): string | null => {
  const name = asRecord(entry)?.name;
  return typeof name === "string" ? name : null;
};

/** The stored entry whose name matches `name`, trimmed and ignoring case. */
export function storedViewNamed<V>(stored: readonly V[], name: string): V | undefined {
  const key = viewNameKey(name);
  return stored.find((entry) => {
    const own = storedName(entry);
    return own !== null && viewNameKey(own) === key;
  });
}

/**
 * The id of a new view named `name`: lower-cased, accents dropped, every other run of characters
 * outside a–z and 0–9 a single "-", no "-" at either end, at most 24 characters, "view" when
 * nothing is left; "-2", "-3", … appended while the id is taken.
 */
export function freshViewId(name: string, taken: ReadonlySet<unknown>): string {
  const base =
    name
      .toLowerCase()
      .normalize("NFD")
      .replace(/[\u0300-\u036f]/g, "")
      .replace(/[^a-z0-9]+/g, "-")
      .replace(/^-+|-+$/g, "")
      .slice(0, maxIdLength) || "view";
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) {
    const id = `${base}-${n}`;
    if (!taken.has(id)) return id;
  }
}

/** A view's content taken from the current one; `relevance` has no meaning without a search, so it keeps `artist`. */
function contentOf(current: CurrentTrackView): Omit<TrackView, "id" | "name"> {
  return {
    sort: current.sort === "relevance" ? "artist" : current.sort,
    dir: current.dir,
    columns: sanitizeTrackColumns(current.columns),
    text: current.text.trim(),
    liked: current.liked,
  };
}

/**
 * The stored list after saving the current view as `name`: a stored view of that name gets the
 * content (its id and stored name kept); else a new view is appended with a fresh id, unless 20
 * are stored. Null when nothing changes.
 */
export function saveTrackView<V>(stored: readonly V[], name: string, current: CurrentTrackView): (V | StoredTrackView)[] | null {
  const trimmed = name.trim();
  if (trimmed === "") return null;
  const existing = storedViewNamed(stored, trimmed);
  if (existing !== undefined) {
    const kept = asRecord(existing)!;
    return stored.map((entry) => (entry === existing ? { ...contentOf(current), id: String(kept.id), name: String(kept.name) } : entry));
  }
  if (stored.length >= maxTrackViews) return null;
  const id = freshViewId(trimmed, new Set(stored.map(storedId)));
  return [...stored, { id, name: trimmed, ...contentOf(current) }];
}

/** The stored list without the view `id`; null when there is none. */
export function removeTrackView<V>(stored: readonly V[], id: string): V[] | null {
  const next = stored.filter((entry) => storedId(entry) !== id);
  return next.length === stored.length ? null : next;
}

/** The stored list with `view` put back: in place of the view with its id, or appended (the first 20 kept). */
export function restoreTrackView<V>(stored: readonly V[], view: V): V[] {
  const id = storedId(view);
  if (stored.some((entry) => storedId(entry) === id)) return stored.map((entry) => (storedId(entry) === id ? view : entry));
  return [...stored, view].slice(0, maxTrackViews);
}
