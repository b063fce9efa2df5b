// The licence list in the cache: the build's generated module, loaded on demand and never stale.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../../ipc/query-keys";
import { settingsApi } from "../../ipc/settings-api";

export const licenseListOptions = () => queryOptions({ queryKey: queryKeys.licenses(), queryFn: settingsApi.licenses, meta: { suppressErrorToast: true } });
