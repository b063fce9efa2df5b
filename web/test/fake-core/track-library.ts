// A generated library for the track lists: `count` rows made from their index, so 100,000 tracks
// cost nothing until asked for. Likes and ratings the page sets are kept beside them; the list
// commands answer pages, ids and rows as the core does (sorts on a few keys, a plain text match,
// the genre and year scopes).
import { folderScopeCount } from "./folder-tree";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export interface FakeTrackLibrary {
  count: number;
  liked: Record<number, boolean>;
  ratings: Record<number, number | null>;
  /** Ids of files opened from outside the library (below 0) that `tracks_by_ids` knows. */
  external: number[];
  /** Cover hashes of single tracks, by id (none by default). */
  covers?: Record<number, string>;
}

export function emptyTrackLibrary(): FakeTrackLibrary {
  return { count: 0, liked: {}, ratings: {}, external: [] };
}

const epoch = Date.UTC(2024, 0, 1);

/** The row of the track with id `id` (1-based index + 1), in the core's wire form. */
export function generatedTrackRow(library: FakeTrackLibrary, id: number) {
  const n = Math.abs(id);
  return {
    id,
    title: id < 0 ? `Opened file ${n}` : `Track ${n}`,
    artist: `Artist ${String(n % 97).padStart(2, "0")}`,
    album: `Album ${String(n % 301).padStart(3, "0")}`,
    albumArtist: null,
    genre: ["Rock", "Jazz", "Folk", "Pop"][n % 4]!,
    year: 1960 + (n % 60),
    trackNum: (n % 12) + 1,
    trackTotal: 12,
    discNum: 1,
    durationMs: 90_000 + ((n * 7919) % 300_000),
    coverHash: library.covers?.[id] ?? "",
    codec: "flac",
    lossless: true,
    liked: library.liked[id] ?? false,
    rating: library.ratings[id] ?? null,
    addedAt: epoch + n * 60_000,
    unavailable: false,
  };
}

interface PageArgs {
  filter: {
    text: string | null;
    liked: boolean;
    genre?: string | null;
    yearMin?: number | null;
    yearMax?: number | null;
    rootId?: number | null;
    folder?: { relPath: string; recursive: boolean } | null;
  };
  sort: string;
  dir: "asc" | "desc";
  offset: number;
  limit: number;
}

// The list's ids in order. Without a filter or a reorder the ids are simply 1..count, computed
// per window, so a list of 100,000 is never built whole; a folder's list is 1 to its count.
function listIds(s: FakeState, args: PageArgs): { total: number; at: (i: number) => number } {
  const inFolder = folderScopeCount(s, args.filter);
  if (inFolder !== null) return { total: inFolder, at: (i) => i + 1 };
  const library = s.trackLibrary;
  const text = args.filter.text?.toLowerCase() ?? null;
  const reversed = args.dir === "desc";
  const genre = args.filter.genre?.toLowerCase() ?? null;
  const yearMin = args.filter.yearMin ?? null;
  const yearMax = args.filter.yearMax ?? null;
  const scoped = genre !== null || yearMin !== null || yearMax !== null;
  const plain = text === null && !args.filter.liked && !scoped && (args.sort === "artist" || args.sort === "added" || args.sort === "title");
  if (plain) return { total: library.count, at: (i) => (reversed ? library.count - i : i + 1) };
  const ids: number[] = [];
  for (let id = 1; id <= library.count; id++) {
    const row = generatedTrackRow(library, id);
    if (args.filter.liked && !row.liked) continue;
    if (genre !== null && row.genre.toLowerCase() !== genre) continue;
    if ((yearMin !== null && row.year < yearMin) || (yearMax !== null && row.year > yearMax)) continue;
    if (text !== null && !`${row.title} ${row.artist} ${row.album}`.toLowerCase().includes(text)) continue;
    ids.push(id);
  }
  if (args.sort === "duration") ids.sort((a, b) => generatedTrackRow(library, a).durationMs - generatedTrackRow(library, b).durationMs);
  if (reversed) ids.reverse();
  return { total: ids.length, at: (i) => ids[i]! };
}

function window(args: PageArgs, total: number): number[] {
  const end = Math.min(total, args.offset + args.limit);
  const indexes: number[] = [];
  for (let i = args.offset; i < end; i++) indexes.push(i);
  return indexes;
}

const idsOf = (args: Record<string, unknown>) => (args.ids as number[]) ?? [];

export const trackLibraryHandlers: CommandHandlers = {
  tracks_page: (s: FakeState, args) => {
    const page = args.args as PageArgs;
    const list = listIds(s, page);
    return { rows: window(page, list.total).map((i) => generatedTrackRow(s.trackLibrary, list.at(i))), total: list.total };
  },
  tracks_ids: (s: FakeState, args) => {
    const page = args.args as PageArgs;
    const list = listIds(s, page);
    return window(page, list.total).map((i) => list.at(i));
  },
  tracks_by_ids: (s: FakeState, args) =>
    idsOf(args)
      .filter((id) => (id > 0 && id <= s.trackLibrary.count) || s.trackLibrary.external.includes(id))
      .map((id) => generatedTrackRow(s.trackLibrary, id)),
  // Albums and artists are liked in the catalogue, tracks in the track library.
  favorite_set: (s: FakeState, args) => {
    const liked = args.kind === "album" ? s.catalogue.likedAlbums : args.kind === "artist" ? s.catalogue.likedArtists : s.trackLibrary.liked;
    const likedAt = args.kind === "album" ? s.catalogue.likedAlbumsAt : args.kind === "artist" ? s.catalogue.likedArtistsAt : null;
    for (const id of idsOf(args)) {
      liked[id] = args.liked === true;
      if (likedAt && args.liked === true) likedAt[id] = Date.now();
    }
    return null;
  },
  rating_set: (s: FakeState, args) => {
    const halfStars = Number(args.halfStars);
    for (const id of idsOf(args)) s.trackLibrary.ratings[id] = halfStars === 0 ? null : halfStars;
    return null;
  },
  start_radio: () => null,
};
