// The updater's commands, each through `callCommand`, and the status query the updates section
// and the banner share: never stale, replaced by every `update:changed` (the event effects) and by
// the answer of a check. A core without an updater answers no status: nothing is shown for it.
import { queryOptions, type QueryClient } from "@tanstack/react-query";

import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { UpdateStatusDto } from "../../ipc/generated/wire-types";
import { queryKeys } from "../../ipc/query-keys";

export const updateApi = {
  status: () => callCommand(core.updateStatus()),
  /** Checks now, with automatic checks on or off, and answers the new status. */
  check: () => callCommand(core.updateCheck()),
  /** Asks in the core's own window; answers the outcome. */
  enable: () => callCommand(core.updateEnable()),
  download: () => callCommand(core.updateDownload()),
  /** False when the user dismissed the system's password dialog. */
  install: () => callCommand(core.updateInstall()),
  openPage: () => callCommand(core.updateOpenPage()),
};

export const updateStatusOptions = () =>
  queryOptions({
    queryKey: queryKeys.update.status(),
    queryFn: updateApi.status,
    retry: false,
    meta: { suppressErrorToast: true },
  });

/** Shows the status a check answered, as an `update:changed` would. */
export function takeStatus(client: QueryClient, status: UpdateStatusDto): void {
  client.setQueryData(queryKeys.update.status(), status);
}
