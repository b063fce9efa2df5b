import type { FolderScopeDto, SortDirDto, TrackPageArgs, TrackSortDto } from "../ipc/generated/wire-types";
// What a track list shows: its sort, filter text and scope. It is part of every cache key of
// the list, and `buildTrackPageArgs` turns it into the arguments of `tracks_page` and
// `tracks_ids`.

export interface TrackListQuery {
  sort: TrackSortDto;
  dir: SortDirDto;
  /** The filter box text as typed; the core reads its search syntax. */
  text: string;
  liked?: boolean;
  labelIds?: readonly number[];
  rootId?: number | null;
  folder?: FolderScopeDto | null;
  genre?: string | null;
  yearMin?: number | null;
  yearMax?: number | null;
}

export function buildTrackPageArgs(query: TrackListQuery, offset: number, limit: number): TrackPageArgs {
  const text = query.text.trim();
  return {
    filter: {
      text: text === "" ? null : text,
      rootId: query.rootId ?? null,
      folder: query.folder ?? null,
      genre: query.genre ?? null,
      yearMin: query.yearMin ?? null,
      yearMax: query.yearMax ?? null,
      liked: query.liked ?? false,
      lossless: false,
      ratingMin: null,
      labelIds: [...(query.labelIds ?? [])],
      missing: "hide",
    },
    sort: query.sort,
    dir: query.dir,
    offset,
    limit,
  };
}

/** Everything of a query whose change makes the list another list (the selection then goes). */
export function trackListScope(query: TrackListQuery): string {
  return JSON.stringify([
    query.sort,
    query.dir,
    query.text,
    query.liked ?? false,
    query.rootId ?? null,
    query.folder?.relPath ?? null,
    query.folder?.recursive ?? null,
    query.genre ?? null,
    query.yearMin ?? null,
    query.yearMax ?? null,
    query.labelIds ?? [],
  ]);
}
