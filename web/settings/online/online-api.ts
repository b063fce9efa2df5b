// The online commands and the status query the Online tab reads: refetched every 20 s while a
// section that shows it is mounted (React Query polls only for mounted observers).
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import { queryKeys } from "../../ipc/query-keys";

export const onlineStatusRefetchMs = 20_000;

export const onlineApi = {
  status: () => callCommand(core.onlineStatus()),
  /** Asks in the core's own window; answers whether online access is on now. */
  enable: () => callCommand(core.onlineEnable()),
  /** Asks in the core's own window; answers whether background lookups are on now. */
  enableBackground: () => callCommand(core.onlineEnableBackground()),
  /** Answers how many saved answers were removed. */
  clearCache: () => callCommand(core.onlineClearCache()),
};

export const onlineStatusOptions = () =>
  queryOptions({
    queryKey: queryKeys.online.status(),
    queryFn: onlineApi.status,
    refetchInterval: onlineStatusRefetchMs,
    retry: false,
    meta: { suppressErrorToast: true },
  });
