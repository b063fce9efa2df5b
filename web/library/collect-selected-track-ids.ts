// The track ids of a list's selected rows, in list order, resolved in calls of at most 10,000
// ids and cut at 50,000 (the most one action takes).
import type { ListSelection } from "../ui/list-selection";
import { trackListApi, type FetchTrackIds } from "./track-list-api";
import { buildTrackPageArgs, type TrackListQuery } from "./track-list-query";
import { idsChunkSize, selectionIdLimit } from "./track-list-windows";

export async function collectSelectedTrackIds(
  query: TrackListQuery,
  selection: ListSelection,
  fetchIds: FetchTrackIds = trackListApi.ids,
): Promise<number[]> {
  const ids: number[] = [];
  for (const chunk of selection.chunks(idsChunkSize)) {
    if (ids.length >= selectionIdLimit) break;
    ids.push(...(await fetchIds(buildTrackPageArgs(query, chunk.start, chunk.end - chunk.start))));
  }
  return ids.slice(0, selectionIdLimit);
}
