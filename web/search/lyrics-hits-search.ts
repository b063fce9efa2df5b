// The Lyrics tab's search: the lyrics text search whose answer, for the text the tab shows or is
// about to show, asks at once for its hits' songs — the one `tracks_by_ids` read that the tab's
// rows then find under their key, in flight or done. The screen starts it as the box's text
// settles, before the address changes and the tab renders that text.
import type { QueryClient } from "@tanstack/react-query";

import { trackRowsOptions } from "../library/track-queries";
import { lyricsSearchOptions, type LyricsSearchAnswer } from "../lyrics/lyrics-queries";
import type { LyricsHitDto } from "../ipc/generated/wire-types";

/** The shortest trimmed text the lyrics are searched for. */
export const lyricsQueryMinLength = 2;

/** The trimmed text the Lyrics tab shows or is about to show (null while it is not shown): an
 * answer for any other text asks for no songs. */
export interface LyricsTextWanted {
  current: string | null;
}

export const hitTrackIds = (hits: readonly LyricsHitDto[]) => hits.map((hit) => hit.trackId);

/** Asks for the songs of an answer's hits; an answer without hits asks for nothing. */
export function prefetchHitSongs(client: QueryClient, answer: LyricsSearchAnswer): void {
  if (answer.hits.length > 0) void client.prefetchQuery(trackRowsOptions(hitTrackIds(answer.hits)));
}

/** Starts the Lyrics tab's search of `query` ahead of the tab rendering it: nothing under two
 * characters of trimmed text, nor when that search is cached or on the way already. */
export function startLyricsHitsSearch(client: QueryClient, query: string, wanted: LyricsTextWanted): void {
  const text = query.trim();
  if (text.length < lyricsQueryMinLength) return;
  wanted.current = text;
  void client.prefetchQuery(
    lyricsSearchOptions(text, (answer, searched) => {
      if (searched === wanted.current) prefetchHitSongs(client, answer);
    }),
  );
}
