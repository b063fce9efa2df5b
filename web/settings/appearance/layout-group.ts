// The `layout` group as the Layout section edits it: every missing key at its fallback, the four
// arranged lists cleaned, and the change that reads the group from the cache at that moment, so a
// change made before the last one's reply still builds on it.
import type { QueryClient } from "@tanstack/react-query";

import { navEntryIds } from "../../app/shell/nav-entries";
import { shellLayoutFallbacks } from "../../app/shell/shell-layout";
import { homeSectionIds } from "../../home/home-rules";
import { queryKeys } from "../../ipc/query-keys";
import { writeSettingsGroup } from "../../ipc/settings-query";
import { normaliseList } from "./arrange-order";
import type { LayoutSettings, Settings } from "../../ipc/generated/wire-types";

export const layoutFallbacks: LayoutSettings = {
  ...shellLayoutFallbacks,
  sidebarOrder: [],
  sidebarHidden: [],
  playlistSort: "custom",
  homeOrder: [],
  homeHidden: [],
  playerBar: "classic",
  startPage: "home",
  tableColumns: { tracks: null, search: null },
  trackViews: [],
};

/** The sidebar's groups of pages, each arranged on its own. */
export const sidebarGroups: readonly (readonly string[])[] = [navEntryIds];

/** The group with its fallbacks and its four lists cleaned. */
export function normaliseLayout(group: Partial<LayoutSettings> | undefined): LayoutSettings {
  const g = { ...layoutFallbacks, ...group };
  return {
    ...g,
    sidebarOrder: normaliseList(navEntryIds, g.sidebarOrder),
    sidebarHidden: normaliseList(navEntryIds, g.sidebarHidden),
    homeOrder: normaliseList(homeSectionIds, g.homeOrder),
    homeHidden: normaliseList(homeSectionIds, g.homeHidden),
  };
}

/** What a reset saves: the fallbacks with the saved track views kept. */
export const resetLayout = (current: Partial<LayoutSettings> | undefined): LayoutSettings => ({ ...layoutFallbacks, trackViews: current?.trackViews ?? [] });

export const cachedLayout = (client: QueryClient): Partial<LayoutSettings> | undefined => client.getQueryData<Settings>(queryKeys.settings())?.layout;

/**
 * Applies `change` to the group as cached now and writes the whole cleaned group; undefined
 * (nothing sent) while no settings are held.
 */
export function changeLayout(client: QueryClient, change: (layout: LayoutSettings) => Partial<LayoutSettings>): Promise<Settings> | undefined {
  if (client.getQueryData<Settings>(queryKeys.settings()) === undefined) return undefined;
  const current = normaliseLayout(cachedLayout(client));
  return writeSettingsGroup(client, "layout", normaliseLayout({ ...current, ...change(current) }));
}
