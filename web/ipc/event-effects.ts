// What each of the core's events does in the page: one function per event, which the shared
// module (player events) and the root (catalogue, collections and settings events) subscribe.
// Invalidating refetches what a mounted screen observes; marking stale waits for the next mount.
import type { QueryClient } from "@tanstack/react-query";

import { afterPaint } from "../ui/after-paint";
import { appEvents, subscribeEvent, type AppEvent, type Unsubscribe } from "./app-events";
import { refetchUnlessHeld } from "./collection-refetch-hold";
import { showAudioErrorNotice } from "./audio-error-notice";
import type { LibraryScanStore } from "./library-scan-store";
import type { PlayerStore } from "./player-store";
import { queryKeys } from "./query-keys";
import type { AudioDeviceDto, TimersState } from "./generated/wire-types";

export interface EffectContext {
  client: QueryClient;
  player: PlayerStore;
  scan: LibraryScanStore;
  /** The monotonic clock. */
  now: () => number;
}

type AppEvents = typeof appEvents;
type PayloadOf<E> = E extends AppEvent<infer P> ? P : never;
export type EventName = keyof AppEvents;
type Effects = { [K in EventName]: (context: EffectContext, payload: PayloadOf<AppEvents[K]>) => void };

/** The cached timers entry: the state and the monotonic time it came in. */
export interface TimersEntry {
  state: TimersState;
  receivedAt: number;
}

const invalidate = (client: QueryClient, ...keys: (readonly unknown[])[]) => {
  for (const queryKey of keys) void client.invalidateQueries({ queryKey });
};

const markStale = (client: QueryClient, ...keys: (readonly unknown[])[]) => {
  for (const queryKey of keys) void client.invalidateQueries({ queryKey, refetchType: "none" });
};

/** The output device list, for the device lists that show it. */
export function replaceOutputDevices(client: QueryClient, devices: AudioDeviceDto[]): void {
  client.setQueryData(queryKeys.outputDevices(), devices);
}

export function replaceTimers(client: QueryClient, state: TimersState, now: number): void {
  client.setQueryData<TimersEntry>(queryKeys.timers(), { state, receivedAt: now });
}

/**
 * Refreshes every lyrics query but the automatic online lookups: those run once per track, and a
 * refetch would send the lookup again (an invalidation refetches whatever is observed).
 */
export function invalidateLyrics(client: QueryClient): Promise<void> {
  const lookup = queryKeys.lyrics.onlineFetch(0, null)[1];
  return client.invalidateQueries({ queryKey: queryKeys.lyrics.all(), predicate: (query) => query.queryKey[1] !== lookup });
}

/** The cache part of a finished scan (the scan store's part is `libraryScanStore.init`). */
export function invalidateAfterScan(client: QueryClient): void {
  invalidate(client, queryKeys.home.all(), queryKeys.folders.all());
}

export const eventEffects: Effects = {
  audioStateChanged: ({ player }, state) => player.getState().syncState(state),
  queueChanged: ({ player }, queue) => player.getState().syncQueue(queue),
  audioError: (_context, payload) => showAudioErrorNotice(payload),
  audioDevicesChanged: ({ client }, devices) => replaceOutputDevices(client, devices),
  // Live smart playlists follow a track's start through `useLiveSmartRefresh`, which subscribes
  // on its own while one is shown.
  audioTrackStarted: () => {},
  timersChanged: ({ client, now }, state) => replaceTimers(client, state, now()),
  libraryChanged: ({ client }) => {
    invalidate(
      client,
      queryKeys.home.all(),
      queryKeys.folders.all(),
      queryKeys.tracks.all(),
      queryKeys.albums.all(),
      queryKeys.artists.all(),
      queryKeys.genres.all(),
      queryKeys.years.all(),
      queryKeys.liked.all(),
      queryKeys.history.all(),
      queryKeys.timeMachine.all(),
      queryKeys.playlists.all(),
      queryKeys.library.healthReport(),
      queryKeys.library.ledgerInfo(),
    );
    void invalidateLyrics(client);
  },
  libraryScanProgress: ({ scan }, progress) => scan.setState({ isScanning: true, scanProgress: progress }),
  libraryScanComplete: ({ client, scan }, { total }) => {
    scan.setState({ isScanning: false, scanProgress: { phase: "saving", processed: total, total } });
    invalidateAfterScan(client);
  },
  settingsChanged: ({ client }) => invalidate(client, queryKeys.settings()),
  // Whatever the scope: likes, ratings, playlists, labels and history all show in these. While a
  // restore holds the reads, they are only marked stale (the restore reads everything after).
  // The reads start once the next frame is painted: the event follows the page's own writes (a
  // folder opened, a playlist pinned), whose change the cache already holds, and their answers
  // and renders would otherwise come before that change is on screen.
  collectionsChanged: ({ client }) => {
    const collections = [queryKeys.tracks.all(), queryKeys.albums.pages(), queryKeys.playlists.all(), queryKeys.labels.all(), queryKeys.liked.all()];
    if (refetchUnlessHeld(() => invalidate(client, ...collections), afterPaint)) markStale(client, ...collections);
    markStale(client, queryKeys.history.all(), queryKeys.timeMachine.all());
  },
  appearanceChanged: ({ client }) => invalidate(client, queryKeys.themes.userCssAll(), queryKeys.themes.userCssFileAll()),
  updateChanged: ({ client }, status) => {
    client.setQueryData(queryKeys.update.status(), status);
  },
};

/** Subscribes the named events to their effects; gives back one unsubscribe for all. */
export function subscribeEffects(context: EffectContext, names: readonly EventName[]): Unsubscribe {
  const stops = names.map((name) => {
    const effect = eventEffects[name] as (context: EffectContext, payload: unknown) => void;
    return subscribeEvent(appEvents[name] as AppEvent<unknown>, (payload) => effect(context, payload));
  });
  return () => {
    for (const stop of stops) stop();
  };
}
