// The track ids of a list's selected rows, in list order, resolved in calls of at most 10,000
// ids and cut at a limit: 50,000 (the most one action takes) unless the caller asks for fewer,
// as a drag does. No call asks for more rows than the limit still leaves room for.
import type { ListSelection } from "../ui/list-selection";
import { trackListApi, type FetchTrackIds } from "./track-list-api";
import { buildTrackPageArgs, type TrackListQuery } from "./track-list-query";
import { idsChunkSize, selectionIdLimit } from "./track-list-windows";

export async function collectSelectedTrackIds(
  query: TrackListQuery,
  selection: ListSelection,
  fetchIds: FetchTrackIds = trackListApi.ids,
  limit: number = selectionIdLimit,
): Promise<number[]> {
  const ids: number[] = [];
  for (const chunk of selection.chunks(idsChunkSize)) {
    const room = limit - ids.length;
    if (room <= 0) break;
    ids.push(...(await fetchIds(buildTrackPageArgs(query, chunk.start, Math.min(chunk.end - chunk.start, room)))));
  }
  return ids.slice(0, limit);
}
