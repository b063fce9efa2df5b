// The fake core's online access and system-wide shortcut status: the consent commands answer the
// scenario's scripted yes or no (a "no" once used up) and store the switch only on a yes, as the
// core does after its own window; `update_settings` refuses to switch them on, as the core does.
// The status carries the scenario's offline flag and cache counts; the global shortcut status
// reports the configured keys with the scenario's failures.
import type { GlobalShortcutFailure, GlobalShortcutsDto, GlobalShortcutStatus, OnlineSettings, Settings } from "../../ipc/generated/wire-types";
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export interface FakeOnlineAccess {
  offline: boolean;
  cacheEntries: number;
  cacheBytes: number;
  /** What the next confirmation windows answer, in order (true: the user agreed). */
  consent: boolean[];
  /** False as on Wayland; undefined leaves the key out of the answer. */
  globalSupported: boolean | undefined;
  /** The failure each configured system-wide key reports (absent: active). */
  globalFailures: Record<string, GlobalShortcutFailure>;
}

export const emptyOnlineAccess = (): FakeOnlineAccess => ({
  offline: false,
  cacheEntries: 0,
  cacheBytes: 0,
  consent: [],
  globalSupported: true,
  globalFailures: {},
});

function settingsOf(s: FakeState): Settings {
  if (s.settings === null) throw commandError("IPC_INTERNAL", "no settings loaded");
  return s.settings;
}

function saveOnline(s: FakeState, change: Partial<OnlineSettings>): OnlineSettings {
  const settings = settingsOf(s);
  s.settings = { ...settings, online: { ...settings.online, ...change } };
  return s.settings.online;
}

const switchedOn = (before: boolean, after: unknown) => !before && after === true;

/** The core's refusal of an online switch turned on through `update_settings`. */
export function checkOnlineUpdate(s: FakeState, value: Partial<OnlineSettings>): void {
  const now = settingsOf(s).online;
  for (const key of ["enabled", "background", "checkUpdates"] as const) {
    if (switchedOn(now[key], value[key])) throw commandError("SETTINGS_INVALID_VALUE", `online.${key} can only be switched on by confirming in the native dialog`, "warning");
  }
}

export const onlineAccessHandlers: CommandHandlers = {
  online_status: (s) => ({
    enabled: settingsOf(s).online.enabled,
    offline: s.onlineAccess.offline,
    cacheEntries: s.onlineAccess.cacheEntries,
    cacheBytes: s.onlineAccess.cacheBytes,
  }),
  online_enable: (s) => {
    const yes = s.onlineAccess.consent.shift() ?? false;
    return yes ? saveOnline(s, { enabled: true }).enabled : settingsOf(s).online.enabled;
  },
  online_enable_background: (s) => {
    if (!settingsOf(s).online.enabled) throw commandError("ONLINE_DISABLED", "online access is off", "warning");
    const yes = s.onlineAccess.consent.shift() ?? false;
    return yes ? saveOnline(s, { background: true }).background : settingsOf(s).online.background;
  },
  online_clear_cache: (s) => {
    const removed = s.onlineAccess.cacheEntries;
    s.onlineAccess.cacheEntries = 0;
    s.onlineAccess.cacheBytes = 0;
    return removed;
  },
  global_shortcuts_status: (s) => {
    const entries: GlobalShortcutStatus[] = Object.entries(settingsOf(s).general.globalShortcuts ?? {}).map(([actionId, accelerator]) => ({
      actionId,
      accelerator,
      failure: s.onlineAccess.globalFailures[actionId] ?? null,
    }));
    const supported = s.onlineAccess.globalSupported;
    // An older core leaves `supported` out: the page reads that as supported.
    return (supported === undefined ? { entries } : { supported, entries }) as GlobalShortcutsDto;
  },
};
