// The recent searches of the settings, shared with the command palette: `remember` (nothing
// during a private session), `forget`, `clear`. Each change is worked out from the settings the
// cache holds at that moment, so quick changes build on each other, and a list that comes out
// the same is not written.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useMemo } from "react";

import { queryKeys } from "../ipc/query-keys";
import { changeSettingsGroup, useSettings } from "../ipc/settings-query";
import { sameSearches, withoutRecentSearch, withRecentSearch } from "./recent-searches";
import type { Settings } from "../ipc/generated/wire-types";

const noSearches: readonly string[] = [];

function changeRecent(client: QueryClient, change: (list: readonly string[], settings: Settings) => readonly string[]): void {
  const settings = client.getQueryData<Settings>(queryKeys.settings());
  if (!settings) return;
  const list = settings.general.recentSearches;
  const next = change(list, settings);
  if (sameSearches(list, next)) return;
  changeSettingsGroup(client, "general", { recentSearches: [...next] });
}

/** Remembers `text` as the newest recent search, unless a private session is on. */
export function rememberSearch(client: QueryClient, text: string): void {
  changeRecent(client, (list, settings) => (settings.playback.privateSession ? list : withRecentSearch(list, text)));
}

export function useRecentSearches() {
  const client = useQueryClient();
  const recent = useSettings().data?.general.recentSearches ?? noSearches;
  const remember = useCallback((text: string) => rememberSearch(client, text), [client]);
  const forget = useCallback((entry: string) => changeRecent(client, (list) => withoutRecentSearch(list, entry)), [client]);
  const clear = useCallback(() => changeRecent(client, () => noSearches), [client]);
  return useMemo(() => ({ recent, remember, forget, clear }), [recent, remember, forget, clear]);
}
