// The settings as the page holds them: one query with all nine groups, seeded from the
// bootstrap object, and the writes of one whole group, shown in the cache at once and replaced by
// the core's validated reply (or put back on failure).
//
// A group is only ever written from settings the page holds: the core replaces the whole group
// and gives every missing key its default, so a group built from fallbacks before the settings
// have loaded would erase what the user saved. `mergeIntoCachedGroup` gives nothing then.
import { MutationObserver, queryOptions, useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

import { queryKeys } from "./query-keys";
import { settingsApi, type GroupUpdate } from "./settings-api";
import type { Settings, SettingsGroup } from "./generated/wire-types";

export const settingsQueryOptions = () =>
  queryOptions({
    queryKey: queryKeys.settings(),
    queryFn: settingsApi.get,
    // Taken once per page load: a query made again later fetches instead.
    initialData: () => settingsApi.takeBootstrap(),
  });

export function useSettings() {
  return useQuery(settingsQueryOptions());
}

/**
 * One group of the settings, undefined until they load. Its reader is drawn again only when that
 * group changes: a write of another group keeps this one's value (the cache shares what did not
 * change), so a shell reading `general` is not drawn again for every equaliser save.
 */
export function useSettingsGroupValue<G extends SettingsGroup>(group: G): Settings[G] | undefined {
  return useQuery(settingsGroupOptions(group)).data;
}

/** The settings query selecting one group. */
export const settingsGroupOptions = <G extends SettingsGroup>(group: G) => ({ ...settingsQueryOptions(), select: (settings: Settings) => settings[group] });

interface UpdateContext {
  group: SettingsGroup;
  previous: Settings | undefined;
  written: unknown;
}

/**
 * Shows a group's new value in the cache at once, in the caller's own turn: a change made right
 * after it then merges into this value, not into the one before (the write of a later change
 * holds both). A fetch of the settings under way is cancelled first, so its older answer cannot
 * put the group back.
 */
function showInCache(client: QueryClient, { group, value }: GroupUpdate): UpdateContext {
  const key = queryKeys.settings();
  void client.cancelQueries({ queryKey: key });
  const previous = client.getQueryData<Settings>(key);
  if (previous) client.setQueryData<Settings>(key, { ...previous, [group]: value });
  // The cache's own copy (it shares structure), to recognise it later.
  return { group, previous, written: client.getQueryData<Settings>(key)?.[group] };
}

/** A group write whose value is in the cache already, with what it replaced. */
type ShownUpdate = GroupUpdate & { shown?: UpdateContext };

export function updateSettingsOptions(client: QueryClient) {
  const key = queryKeys.settings();
  return {
    mutationFn: ({ group, value }: ShownUpdate) => settingsApi.update({ group, value } as GroupUpdate),
    onMutate: async (update: ShownUpdate): Promise<UpdateContext> => {
      const context = update.shown ?? showInCache(client, update);
      await client.cancelQueries({ queryKey: key });
      return context;
    },
    // A reply settles its group only while the cache still shows what this write put there: a
    // newer write of the same group is on its way, and its own reply settles it.
    onSuccess: (reply: Settings, _update: ShownUpdate, context: UpdateContext | undefined) => {
      const current = client.getQueryData<Settings>(key);
      if (context && current && current[context.group] !== context.written) {
        client.setQueryData<Settings>(key, { ...reply, [context.group]: current[context.group] });
        return;
      }
      client.setQueryData<Settings>(key, reply);
    },
    // The global mutation handler presents the error. Only this group is put back, and only
    // while the cache still shows what this write put there: a newer write or reply stays.
    onError: (_error: unknown, _update: ShownUpdate, context: UpdateContext | undefined) => {
      if (!context?.previous) return;
      const current = client.getQueryData<Settings>(key);
      if (!current || current[context.group] !== context.written) return;
      client.setQueryData<Settings>(key, { ...current, [context.group]: context.previous[context.group] });
    },
  };
}

/** @public */
export function useUpdateSettings() {
  return useMutation(updateSettingsOptions(useQueryClient()));
}

/** The group as cached now with `change` merged in; nothing while no settings are held. */
export function mergeIntoCachedGroup<G extends SettingsGroup>(
  client: QueryClient,
  group: G,
  change: Partial<Settings[G]>,
): Settings[G] | undefined {
  const cached = client.getQueryData<Settings>(queryKeys.settings());
  if (!cached) return undefined;
  return { ...cached[group], ...change };
}

/**
 * Writes `change` into the cached group and gives the write's outcome, for a caller that adds
 * its own failure message; sends nothing and gives undefined while no settings are held.
 */
export function writeSettingsGroup<G extends SettingsGroup>(client: QueryClient, group: G, change: Partial<Settings[G]>): Promise<Settings> | undefined {
  const value = mergeIntoCachedGroup(client, group, change);
  if (value === undefined) return undefined;
  const update = { group, value } as GroupUpdate;
  return new MutationObserver(client, updateSettingsOptions(client)).mutate({ ...update, shown: showInCache(client, update) });
}

/**
 * Writes `change` into the cached group; sends nothing and answers false while no settings are
 * held. A failure is presented by the global mutation handler.
 */
export function changeSettingsGroup<G extends SettingsGroup>(client: QueryClient, group: G, change: Partial<Settings[G]>): boolean {
  const write = writeSettingsGroup(client, group, change);
  if (write === undefined) return false;
  write.catch(() => {});
  return true;
}

/** `changeSettingsGroup` bound to the page's query cache. */
export function useChangeSettings() {
  const client = useQueryClient();
  return useCallback(<G extends SettingsGroup>(group: G, change: Partial<Settings[G]>) => changeSettingsGroup(client, group, change), [client]);
}
