// The user stylesheet snapshot the core holds (texts to apply, the switch, safe mode), keyed by
// the active theme and the switch; its first value is the bootstrap seed, taken once, and while
// a new key loads the previous value stays. The user stylesheet files the editor reads are here
// too: never stale, and dropped as soon as nothing shows them.
import { queryOptions, useQuery } from "@tanstack/react-query";

import { takeUserCssSeed } from "../ipc/bootstrap-seeds";
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { UserCssScope } from "../ipc/generated/wire-types";
import { queryKeys } from "../ipc/query-keys";
import { useSettingsGroupValue } from "../ipc/settings-query";

export const defaultThemeId = "rirev";

export const userCssApi = {
  snapshot: () => callCommand(core.userCssGet()),
  read: (scope: UserCssScope) => callCommand(core.userCssRead(scope)),
  save: (scope: UserCssScope, text: string) => callCommand(core.userCssSave(scope, text)),
  openFolder: () => callCommand(core.userCssOpenFolder()),
  exitSafeMode: () => callCommand(core.safeModeExit()),
};

export const userCssSnapshotOptions = (themeId: string, enabled: boolean) =>
  queryOptions({
    queryKey: queryKeys.themes.userCss(themeId, enabled),
    queryFn: userCssApi.snapshot,
    initialData: () => takeUserCssSeed(),
    placeholderData: (previous) => previous,
  });

/**
 * The active theme id and the user CSS switch, with their fallbacks. Read from the appearance
 * group alone, so the shell's theme and stylesheet readers are not drawn again for a save of
 * another group (an equaliser drag saves several times a second).
 */
export function useUserCssKey(): { themeId: string; enabled: boolean } {
  const appearance = useSettingsGroupValue("appearance");
  return { themeId: appearance?.activeThemeId ?? defaultThemeId, enabled: appearance?.userCssEnabled ?? true };
}

/** The snapshot; `enabled` false reads nothing from the core (a seed is still shown). */
export function useUserCssSnapshot(enabled = true) {
  const key = useUserCssKey();
  return useQuery({ ...userCssSnapshotOptions(key.themeId, key.enabled), enabled });
}

export const userCssFileOptions = (scope: UserCssScope, themeId: string | null) =>
  queryOptions({
    queryKey: queryKeys.themes.userCssFile(scope, themeId),
    queryFn: () => userCssApi.read(scope),
    gcTime: 0,
  });
