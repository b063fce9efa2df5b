// The theme commands the theme list, the editor and the import use, and activation: a change of
// `activeThemeId` through the shared settings update, whose failure the caller presents itself.
import { MutationObserver, type QueryClient } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { Theme } from "../ipc/generated/wire-types";
import { queryKeys } from "../ipc/query-keys";
import type { GroupUpdate } from "../ipc/settings-api";
import { mergeIntoCachedGroup, updateSettingsOptions } from "../ipc/settings-query";

export const themeApi = {
  save: (theme: Theme) => callCommand(core.saveTheme(theme)),
  delete: (id: string) => callCommand(core.themeDelete(id)),
  export: (id: string) => callCommand(core.themeExport(id)),
  importOpen: () => callCommand(core.themeImportOpen()),
  importConfirm: (token: number) => callCommand(core.themeImportConfirm(token)),
  importDiscard: () => callCommand(core.themeImportDiscard()),
};

/** Reloads the catalogue and waits for it. */
export const reloadThemeCatalog = (client: QueryClient) => client.invalidateQueries({ queryKey: queryKeys.themes.catalog() });

/** Makes `id` the active theme; resolves once the core has stored it. Sends nothing (and
 * resolves) while no settings are held. */
export async function activateTheme(client: QueryClient, id: string): Promise<void> {
  const value = mergeIntoCachedGroup(client, "appearance", { activeThemeId: id });
  if (value === undefined) return;
  const options = { ...updateSettingsOptions(client), meta: { suppressErrorToast: true } };
  await new MutationObserver(client, options).mutate({ group: "appearance", value } as GroupUpdate);
}
