// The columns a track table draws, in order: the index and title first, the chosen middle
// columns, the like column, the rating column when ratings are shown, and `duration` last when
// chosen. Widths and the list widths from which a column shows (container queries on the list's
// own box) are class names shared by the header and every row.
import type { TrackColumnId } from "./track-columns";
import type { TrackSortDto } from "../ipc/generated/wire-types";

export type TrackTableColumnId = "index" | "title" | TrackColumnId | "liked" | "rating";

export interface TrackTableColumn {
  id: TrackTableColumnId;
  sortKey: TrackSortDto | null;
  /** Width and visibility, the same on the header cell and on every row's cell. */
  cellClass: string;
}

const layouts: Record<TrackTableColumnId, Omit<TrackTableColumn, "id">> = {
  index: { sortKey: null, cellClass: "w-[2.25rem] shrink-0 justify-center" },
  title: { sortKey: "title", cellClass: "min-w-0 flex-1 basis-0" },
  artist: { sortKey: "artist", cellClass: "min-w-0 flex-1 basis-0" },
  album: { sortKey: "album", cellClass: "hidden @min-[36rem]:flex w-[24%] shrink-0 min-w-0" },
  year: { sortKey: "year", cellClass: "hidden @min-[42rem]:flex w-[4rem] shrink-0" },
  genre: { sortKey: null, cellClass: "hidden @min-[48rem]:flex w-[14%] shrink-0 min-w-0" },
  added: { sortKey: "added", cellClass: "hidden @min-[48rem]:flex w-[8rem] shrink-0" },
  liked: { sortKey: null, cellClass: "w-[2.5rem] shrink-0 justify-center" },
  rating: { sortKey: "rating", cellClass: "w-[7rem] shrink-0" },
  duration: { sortKey: "duration", cellClass: "w-[4rem] shrink-0 justify-end tabular-nums" },
};

export function trackTableColumns(chosen: readonly TrackColumnId[], showRatings: boolean): TrackTableColumn[] {
  const middle = chosen.filter((id) => id !== "duration");
  const ids: TrackTableColumnId[] = ["index", "title", ...middle, "liked"];
  if (showRatings) ids.push("rating");
  if (chosen.includes("duration")) ids.push("duration");
  return ids.map((id) => ({ id, ...layouts[id] }));
}
