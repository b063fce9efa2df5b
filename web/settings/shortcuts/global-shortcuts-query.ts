// The system-wide shortcuts' status: never stale, read again after every save of the keys (the
// core registers them and reports each action's outcome).
import { queryOptions } from "@tanstack/react-query";

import { settingsApi } from "../../ipc/settings-api";
import { queryKeys } from "../../ipc/query-keys";

export const globalShortcutsOptions = () =>
  queryOptions({
    queryKey: queryKeys.shortcuts.global(),
    queryFn: settingsApi.globalShortcutsStatus,
    staleTime: Number.POSITIVE_INFINITY,
    retry: false,
    meta: { suppressErrorToast: true },
  });

/** The system-wide actions in the order the card lists them. */
export const globalActionIds = ["playback.toggle", "playback.next", "playback.previous", "library.like_current", "window.toggle"] as const;
