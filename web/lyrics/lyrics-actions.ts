// The changes the lyrics views make: the song's timing (shown in the cache at once when the
// source matches, put back without a word on failure), importing a file, removing online lyrics,
// and the text size and alignment of the `lyrics` settings group.
import { useMutation, useQueryClient } from "@tanstack/react-query";

import { translate } from "../i18n/translate";
import { invalidateLyrics } from "../ipc/event-effects";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import { writeSettingsGroup } from "../ipc/settings-query";
import type { LyricsSettings, LyricsSource, TrackLyrics } from "../ipc/generated/wire-types";
import { error as errorToast, success } from "../ui/toast-store";
import { lyricsApi } from "./lyrics-api";
import { clampOffset } from "./lyric-times";

interface OffsetChange {
  trackId: number;
  source: LyricsSource;
  offsetMs: number;
}

/** Sets the song's own offset for the shown source. */
export function useSetLyricsOffset() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: ({ trackId, source, offsetMs }: OffsetChange) => lyricsApi.setOffset(trackId, source, offsetMs),
    onMutate: ({ trackId, source, offsetMs }: OffsetChange) => {
      const key = queryKeys.lyrics.detail(trackId);
      const cached = client.getQueryData<TrackLyrics>(key);
      if (!cached || cached.source !== source) return undefined;
      client.setQueryData<TrackLyrics>(key, { ...cached, offsetMs: clampOffset(offsetMs) });
      return { previous: cached.offsetMs, written: clampOffset(offsetMs) };
    },
    // Put back only while the cache still shows this change: a later press stays.
    onError: (_error, { trackId, source }, context) => {
      if (!context) return;
      const key = queryKeys.lyrics.detail(trackId);
      const cached = client.getQueryData<TrackLyrics>(key);
      if (cached && cached.source === source && cached.offsetMs === context.written) {
        client.setQueryData<TrackLyrics>(key, { ...cached, offsetMs: context.previous });
      }
    },
  });
}

/** Imports a lyrics file the user picks as the track's own lyrics. */
export function useImportLyrics() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: (trackId: number) => lyricsApi.importFile(trackId),
    onSuccess: (imported) => {
      if (!imported) return;
      success(translate("components.no_lyrics_found.imported"));
      void invalidateLyrics(client);
    },
    onError: (error) => presentError(error, { key: "components.no_lyrics_found.import_failed" }),
  });
}

/** "Wrong lyrics": drops the track's online lyrics. */
export function useRemoveOnlineLyrics() {
  const client = useQueryClient();
  return useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: (trackId: number) => lyricsApi.onlineRemove(trackId),
    onSuccess: () => {
      success(translate("components.online_lyrics.removed"));
      void invalidateLyrics(client);
    },
    onError: (error) => presentError(error, { key: "components.online_lyrics.remove_failed" }),
  });
}

/** Writes text size or alignment; "Couldn't save this setting." on failure. */
export function useChangeLyricsSettings() {
  const client = useQueryClient();
  return (change: Partial<LyricsSettings>) => {
    const write = writeSettingsGroup(client, "lyrics", change);
    write?.catch(() => errorToast(translate("components.lyrics.save_failed")));
  };
}
