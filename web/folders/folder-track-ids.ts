// The ids of a folder's songs and everything below it, read in windows of 10,000 from the start:
// reading stops after a window that comes back short, or once 50,000 ids are in.
import type { FetchTrackIds } from "../library/track-list-api";
import { buildTrackPageArgs, type TrackListQuery } from "../library/track-list-query";
import { idsChunkSize, selectionIdLimit } from "../library/track-list-windows";

export async function collectFolderTrackIds(query: TrackListQuery, fetchIds: FetchTrackIds, limit: number = selectionIdLimit): Promise<number[]> {
  const ids: number[] = [];
  while (ids.length < limit) {
    const asked = Math.min(idsChunkSize, limit - ids.length);
    const window = await fetchIds(buildTrackPageArgs(query, ids.length, asked));
    ids.push(...window.slice(0, asked));
    if (window.length < asked) break;
  }
  return ids;
}
