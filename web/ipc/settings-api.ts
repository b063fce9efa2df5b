// The settings commands: read all groups, replace one whole group, the program's information,
// the system-wide shortcuts' status, the bootstrap seed, and the change event.
import { appEvents, subscribeEvent } from "./app-events";
import { takeSettingsSeed } from "./bootstrap-seeds";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { SettingsUpdate } from "./generated/wire-types";
import type { GlobalShortcutsDto } from "./wire-app";
import type { AppInfo, Settings, SettingsGroup } from "./wire-types";

export interface GroupUpdate<G extends SettingsGroup = SettingsGroup> {
  group: G;
  value: Settings[G];
}

export const settingsApi = {
  get: () => callCommand<Settings>(core.getSettings()),
  /** Replaces one group; the reply holds every group as the core validated it. */
  // The page's settings types still spell the choice members as plain text; the core checks them.
  update: ({ group, value }: GroupUpdate) => callCommand<Settings>(core.updateSettings({ group, value } as SettingsUpdate)),
  appInfo: () => callCommand<AppInfo>(core.getAppInfo()),
  globalShortcutsStatus: () => callCommand<GlobalShortcutsDto>(core.globalShortcutsStatus()),
  // `licenses` (the licence list module, loaded on demand) comes with the About screen.
  takeBootstrap: takeSettingsSeed,
  onChanged: (handler: (group: SettingsGroup) => void) => subscribeEvent(appEvents.settingsChanged, (payload) => handler(payload.group)),
};
