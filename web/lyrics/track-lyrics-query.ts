// One track's lyrics as the side panel and karaoke read them, apart from the other lyrics queries
// so that the shell's shortcuts can start the read without them.
import { queryOptions, type QueryClient } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { lyricsApi } from "./lyrics-api";

export const trackLyricsOptions = (trackId: number) =>
  queryOptions({
    queryKey: queryKeys.lyrics.detail(trackId),
    queryFn: () => lyricsApi.get(trackId),
    enabled: trackId !== 0,
    // The panel and karaoke show the failure in place.
    meta: { suppressErrorToast: true },
  });

/** Starts reading a track's lyrics ahead of the view about to show them, under the view's own
 * key: nothing when they are cached or on the way already. */
export function prefetchTrackLyrics(client: QueryClient, trackId: number | null): void {
  if (trackId === null || trackId === 0) return;
  void client.prefetchQuery(trackLyricsOptions(trackId));
}
