// The program's information (version, build, platform) in the cache: never stale, prefetched by
// the settings route before its screen shows.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { settingsApi } from "../ipc/settings-api";

export const appInfoQueryOptions = () => queryOptions({ queryKey: queryKeys.appInfo(), queryFn: settingsApi.appInfo });
