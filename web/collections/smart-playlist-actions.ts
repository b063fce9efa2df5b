// What the page does to smart playlists: create one from rules, replace its rules, and match a
// snapshot again. Each action reports its failure once (the code's own text, else the action's
// fallback), never rejects, and invalidates the whole `playlists` family when it settles.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { translate } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { queryClient as pageQueryClient } from "../ipc/query-client";
import { toast } from "../ui/toast-store";
import type { PlaylistDto, SmartRules } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";

export interface SmartPlaylistActions {
  /** The new playlist, or null when it could not be made. */
  create: (name: string, rules: SmartRules) => Promise<PlaylistDto | null>;
  update: (id: number, rules: SmartRules) => Promise<boolean>;
  refresh: (playlist: Pick<PlaylistDto, "id" | "name">) => Promise<boolean>;
}

export const createdToastMs = 3000;
export const refreshedToastMs = 2500;

const key = (name: string) => `components.smart_playlist.${name}`;

export function createSmartPlaylistActions(client: QueryClient, api: Pick<PlaylistApi, "smartCreate" | "smartUpdate" | "smartRefresh"> = playlistApi): SmartPlaylistActions {
  const settle = async <T>(send: () => Promise<T>, failedKey: string): Promise<{ ok: true; value: T } | { ok: false }> => {
    try {
      return { ok: true, value: await send() };
    } catch (error) {
      presentError(error, { key: failedKey });
      return { ok: false };
    } finally {
      void client.invalidateQueries({ queryKey: playlistKeys.all() });
    }
  };

  return {
    create: async (name, rules) => {
      const result = await settle(() => api.smartCreate(name, rules), key("failed_save"));
      if (!result.ok) return null;
      toast(translate(key("created"), { name: result.value.name }), { duration: createdToastMs });
      return result.value;
    },
    update: async (id, rules) => (await settle(() => api.smartUpdate(id, rules), key("failed_save"))).ok,
    refresh: async (playlist) => {
      const result = await settle(() => api.smartRefresh(playlist.id), key("failed_refresh"));
      if (result.ok) toast(translate(key("refreshed"), { name: playlist.name }), { duration: refreshedToastMs });
      return result.ok;
    },
  };
}

/** The actions bound to the page's query cache, for code outside components. */
export const smartPlaylistActions = createSmartPlaylistActions(pageQueryClient);

/** The actions bound to the cache of the component's tree. */
export function useSmartPlaylistActions(): SmartPlaylistActions {
  const client = useQueryClient();
  return useMemo(() => (client === pageQueryClient ? smartPlaylistActions : createSmartPlaylistActions(client)), [client]);
}
