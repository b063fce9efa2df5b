// The settings commands: read all groups, replace one whole group, the program's information,
// the system-wide shortcuts' status, the licence list, the bootstrap seed, and the change event.
import { appEvents, subscribeEvent } from "./app-events";
import { takeSettingsSeed } from "./bootstrap-seeds";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { Settings, SettingsGroup, SettingsUpdate } from "./generated/wire-types";

/** One group replaced whole: the group's name with its full value (for every group, the core's `SettingsUpdate`). */
export type GroupUpdate<G extends SettingsGroup = SettingsGroup> = { [K in G]: { group: K; value: Settings[K] } }[G];

export const settingsApi = {
  get: () => callCommand(core.getSettings()),
  /** Replaces one group; the reply holds every group as the core validated it. */
  update: (update: GroupUpdate): Promise<Settings> => callCommand(core.updateSettings(update satisfies SettingsUpdate)),
  appInfo: () => callCommand(core.getAppInfo()),
  globalShortcutsStatus: () => callCommand(core.globalShortcutsStatus()),
  /** The open-source licence list the page build made, loaded on demand. */
  licenses: () => import("virtual:zuno-license-list").then((module) => module.default),
  takeBootstrap: takeSettingsSeed,
  onChanged: (handler: (group: SettingsGroup) => void) => subscribeEvent(appEvents.settingsChanged, (payload) => handler(payload.group)),
};
