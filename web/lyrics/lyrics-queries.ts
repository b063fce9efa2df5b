// The lyrics queries: one track's lyrics, the current track's lyrics with what the views draw
// from them, the lyrics text search, and the automatic online lookup, which runs at most once per
// track (never stale, never retried, not repeated on focus or reconnect, left out of refreshes).
import { keepPreviousData, queryOptions, useIsFetching, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { queryKeys } from "../ipc/query-keys";
import { useSettings } from "../ipc/settings-query";
import type { LyricsKind, LyricsLine, LyricsSettings, LyricsSource, OnlineLyricsOutcome, TrackLyrics } from "../ipc/generated/wire-types";
import { lyricsApi } from "./lyrics-api";
import { trackLyricsOptions } from "./track-lyrics-query";
import { effectiveOffset, isSyncedKind, lyricsPreferences, onlineLyricsAllowed, wantsOnlineLookup } from "./lyric-times";

const lookupKeptMs = 60 * 60 * 1000;

/** One track's lyrics (no query for no track). */
export function useTrackLyrics(trackId: number | null) {
  return useQuery({ ...trackLyricsOptions(trackId ?? 0), enabled: trackId !== null && trackId !== 0 });
}

export const onlineLookupOptions = (client: QueryClient, trackId: number, allowed: boolean) =>
  queryOptions({
    queryKey: queryKeys.lyrics.onlineFetch(trackId, allowed),
    queryFn: async (): Promise<OnlineLyricsOutcome> => {
      const outcome = await lyricsApi.onlineFetch(trackId);
      if (outcome === "saved") void client.invalidateQueries({ queryKey: queryKeys.lyrics.detail(trackId) });
      return outcome;
    },
    staleTime: Number.POSITIVE_INFINITY,
    gcTime: lookupKeptMs,
    retry: false,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
    // A failed lookup leaves the no-lyrics state as it is.
    meta: { suppressErrorToast: true },
  });

/** Whether online lyrics are allowed by the settings. */
export function useOnlineLyricsAllowed(): boolean {
  return onlineLyricsAllowed(useSettings().data?.online);
}

/** Starts the automatic lookup of a track's lyrics once they are read and call for it. */
export function useOnlineLookup(trackId: number | null, lyrics: TrackLyrics | undefined): void {
  const client = useQueryClient();
  const allowed = useOnlineLyricsAllowed();
  const wanted = trackId !== null && trackId !== 0 && wantsOnlineLookup(allowed, lyrics && { kind: lyrics.lyrics.kind, source: lyrics.source });
  useQuery({ ...onlineLookupOptions(client, trackId ?? 0, allowed), enabled: wanted });
}

/** Whether an automatic lookup of the track is under way. */
export function useOnlineLookupRunning(trackId: number | null): boolean {
  // The track's lookups whatever the allowed flag: the key without its last element.
  return useIsFetching({ queryKey: queryKeys.lyrics.onlineFetch(trackId ?? 0, null).slice(0, -1) }) > 0;
}

export interface CurrentLyrics {
  trackId: number | null;
  query: ReturnType<typeof useTrackLyrics>;
  kind: LyricsKind;
  synced: boolean;
  lines: readonly LyricsLine[];
  source: LyricsSource | null;
  /** The track id, a colon and the source: views made anew for each of them key on it. */
  identity: string;
  /** The song's offset plus the global one, clamped. */
  offsetMs: number;
  preferences: Pick<LyricsSettings, "globalOffsetMs" | "fontSize" | "alignment">;
}

const noLines: readonly LyricsLine[] = [];

/** A track's lyrics with what the views draw from them; starts the automatic lookup. */
export function useLyricsOf(trackId: number | null): CurrentLyrics {
  const query = useTrackLyrics(trackId);
  const preferences = lyricsPreferences(useSettings().data?.lyrics);
  useOnlineLookup(trackId, query.data);
  const data = trackId === null ? undefined : query.data;
  const kind = data?.lyrics.kind ?? "none";
  const source = data?.source ?? null;
  return {
    trackId,
    query,
    kind,
    synced: isSyncedKind(kind),
    lines: data?.lyrics.lines ?? noLines,
    source,
    identity: `${trackId ?? 0}:${source ?? ""}`,
    offsetMs: effectiveOffset(data?.offsetMs ?? 0, preferences.globalOffsetMs),
    preferences,
  };
}

/** The current track's lyrics (not keeping the previous track's while the next one loads). */
export function useCurrentLyrics(): CurrentLyrics {
  return useLyricsOf(useStore(playerStore, (state) => state.currentTrackId));
}

export type LyricsSearchAnswer = Awaited<ReturnType<typeof lyricsApi.search>>;

/**
 * The lyrics text search of a trimmed text, from two characters, keeping the last result while
 * the next loads. `onAnswer` sees each answer with its query as it comes in, before anything
 * renders it, so what the hits need next can be asked for at once.
 */
export const lyricsSearchOptions = (query: string, onAnswer?: (answer: LyricsSearchAnswer, query: string) => void) =>
  queryOptions({
    queryKey: queryKeys.lyrics.search(query),
    queryFn: async () => {
      const answer = await lyricsApi.search(query);
      onAnswer?.(answer, query);
      return answer;
    },
    enabled: query.length >= 2,
    placeholderData: keepPreviousData,
  });

/** The lyrics text search of `text`, trimmed (see `lyricsSearchOptions`). @public */
export function useLyricsSearch(text: string, onAnswer?: (answer: LyricsSearchAnswer, query: string) => void) {
  return useQuery(lyricsSearchOptions(text.trim(), onAnswer));
}
