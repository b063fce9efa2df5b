// The playlist list and folder list, the shared playlist order setting, and the refresh that keeps
// live smart playlists current. Both lists are refreshed only by invalidating the `playlists`
// family: by the actions as they settle and by the page's event effects.
import { queryOptions, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef } from "react";

import { queryKeys } from "../ipc/query-keys";
import { changeSettingsGroup, settingsQueryOptions } from "../ipc/settings-query";
import type { PlaylistDto, PlaylistSort, Settings } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";

export const playlistKeys = queryKeys.playlists;

export const playlistListOptions = (api: PlaylistApi = playlistApi) => queryOptions({ queryKey: playlistKeys.list(), queryFn: () => api.list() });
export const playlistFolderListOptions = (api: PlaylistApi = playlistApi) =>
  queryOptions({ queryKey: playlistKeys.folders(), queryFn: () => api.folders() });

/** Every playlist, in the sidebar's stored order. */
export function usePlaylists() {
  return useQuery(playlistListOptions());
}

/**
 * Every folder, ordered by parent, then position.
 * @public
 */
export function usePlaylistFolders() {
  return useQuery(playlistFolderListOptions());
}

/** The order setting as held; `custom` while the settings have not loaded. */
export function playlistSortOf(settings: Settings | undefined): PlaylistSort {
  return settings?.layout?.playlistSort ?? "custom";
}

/** Writes the whole `layout` group with the new order; false while no settings are held. */
export function changePlaylistSort(client: QueryClient, sort: PlaylistSort): boolean {
  return changeSettingsGroup(client, "layout", { playlistSort: sort });
}

/**
 * The order of the sidebar and the playlists screen, and its change.
 * @public
 */
export function usePlaylistSortSetting(): [PlaylistSort, (sort: PlaylistSort) => void] {
  const client = useQueryClient();
  // Selected, so a write of another setting does not draw the sidebar again.
  const sort = useQuery({ ...settingsQueryOptions(), select: playlistSortOf }).data ?? playlistSortOf(undefined);
  const change = useCallback((next: PlaylistSort) => void changePlaylistSort(client, next), [client]);
  return [sort, change];
}

/** A smart playlist that follows the library (not a snapshot). */
export const hasLiveSmartPlaylist = (playlists: readonly PlaylistDto[] | undefined): boolean =>
  (playlists ?? []).some((playlist) => playlist.smart && !playlist.snapshot);

export const liveRefreshDelayMs = 2000;

export interface LiveRefresh {
  /** Subscribes while `live` is true, unsubscribes (and drops a pending refresh) when false. */
  setLive: (live: boolean) => void;
  stop: () => void;
}

/**
 * Follows the live sources while asked to: each event restarts one timer, and `refresh` runs when
 * it fires, so a burst of plays or library changes gives one refresh after the last of them.
 */
export function createLiveRefresh(subscribe: PlaylistApi["onLiveSourcesChanged"], refresh: () => void, delayMs = liveRefreshDelayMs): LiveRefresh {
  let unsubscribe: (() => void) | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const clearTimer = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const stop = () => {
    unsubscribe?.();
    unsubscribe = null;
    clearTimer();
  };
  return {
    setLive: (live) => {
      if (!live) return stop();
      if (unsubscribe) return;
      unsubscribe = subscribe(() => {
        clearTimer();
        timer = setTimeout(() => {
          timer = null;
          refresh();
        }, delayMs);
      });
    },
    stop,
  };
}

/**
 * Keeps counts and covers of live smart playlists current while the calling screen is shown.
 * @public
 */
export function useLiveSmartRefresh(playlists: readonly PlaylistDto[] | undefined): void {
  const client = useQueryClient();
  const live = hasLiveSmartPlaylist(playlists);
  const controller = useRef<LiveRefresh | null>(null);
  useEffect(() => {
    const refresh = createLiveRefresh(playlistApi.onLiveSourcesChanged, () => void client.invalidateQueries({ queryKey: playlistKeys.all() }));
    controller.current = refresh;
    return () => {
      refresh.stop();
      controller.current = null;
    };
  }, [client]);
  useEffect(() => {
    controller.current?.setLive(live);
  }, [live, client]);
}
