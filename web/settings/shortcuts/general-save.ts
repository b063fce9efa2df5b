// The shortcut sections' saves: each reads the `general` group from the settings cache at that
// moment, so two quick saves keep each other's change, and a failure shows the sections' text.
import type { QueryClient } from "@tanstack/react-query";

import { translate } from "../../i18n/translate";
import { writeSettingsGroup } from "../../ipc/settings-query";
import { queryKeys } from "../../ipc/query-keys";
import { error as errorToast } from "../../ui/toast-store";
import type { GeneralSettings, Settings } from "../../ipc/generated/wire-types";

export const shortcutsPrefix = "components.shortcuts_settings";

/** The group as cached now; undefined while no settings are held. */
export const cachedGeneral = (client: QueryClient): Partial<GeneralSettings> | undefined => client.getQueryData<Settings>(queryKeys.settings())?.general;

/** Saves the change built from the cached group; nothing while no settings are held. */
export function saveGeneral(client: QueryClient, build: (general: Partial<GeneralSettings>) => Partial<GeneralSettings>): Promise<Settings> | undefined {
  const general = cachedGeneral(client);
  if (general === undefined) return undefined;
  const write = writeSettingsGroup(client, "general", build(general));
  write?.catch(() => errorToast(translate(`${shortcutsPrefix}.save_failed`)));
  return write;
}
