// The theme catalogue, the active theme (the one the settings name, else the first one) and the
// effective theme (the default theme while safe mode is on).
import { queryOptions, useQuery } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { Theme, ThemeCatalog } from "../ipc/generated/wire-types";
import { queryKeys } from "../ipc/query-keys";
import { defaultThemeId, useUserCssKey, useUserCssSnapshot } from "./user-css-snapshot";

export const themeCatalogOptions = () =>
  queryOptions({
    queryKey: queryKeys.themes.catalog(),
    queryFn: () => callCommand(core.loadThemes()),
  });

export function useThemeCatalog() {
  return useQuery(themeCatalogOptions());
}

/** The theme named `activeId`, else the catalogue's first theme, else none. */
export function activeThemeOf(catalog: ThemeCatalog | undefined, activeId: string): Theme | null {
  if (!catalog) return null;
  return catalog.themes.find((theme) => theme.id === activeId) ?? catalog.themes[0] ?? null;
}

export function useActiveTheme(): Theme | null {
  const { themeId } = useUserCssKey();
  return activeThemeOf(useThemeCatalog().data, themeId);
}

/** The theme the page shows: in safe mode the default theme (none when the catalogue lacks it),
 * else the active theme. */
export function useEffectiveTheme(): Theme | null {
  const catalog = useThemeCatalog().data;
  const { themeId } = useUserCssKey();
  const safeMode = useUserCssSnapshot().data?.safeMode === true;
  if (safeMode) return catalog?.themes.find((theme) => theme.id === defaultThemeId) ?? null;
  return activeThemeOf(catalog, themeId);
}
