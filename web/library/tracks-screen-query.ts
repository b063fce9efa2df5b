// The list the Tracks screen shows: the filters of its address with the sort of the view store.
// The screen and the page's start build it here alike, so page 0 read before the screen is drawn
// is the page the screen asks for.
import type { SortDirDto, TrackSortDto } from "../ipc/generated/wire-types";
import type { TrackListQuery } from "./track-list-query";
import type { TracksFilters } from "./use-tracks-filters";

export function tracksScreenQuery(sortKey: TrackSortDto, sortDir: SortDirDto, filters: TracksFilters): TrackListQuery {
  return { sort: sortKey, dir: sortDir, text: filters.q, liked: filters.liked, labelIds: filters.labels };
}

/** The filters of the Tracks screen reached with no address parameters. */
export const noTracksFilters: TracksFilters = { liked: false, labels: [], q: "" };
