// The weekly backups' state. The section shows its failure in place, with a way to try again.
import { queryOptions } from "@tanstack/react-query";

import type { QueryErrorMeta } from "../../ipc/query-client";
import { queryKeys } from "../../ipc/query-keys";
import { backupApi } from "./backup-api";

export const backupInfoOptions = () =>
  queryOptions({ queryKey: queryKeys.library.backupInfo(), queryFn: backupApi.info, meta: { suppressErrorToast: true } satisfies QueryErrorMeta });
