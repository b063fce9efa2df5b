// The health screen's commands: the report, forgetting a missing track and taking that back,
// and looking for a missing track's file in a folder the user picks.
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import { queryKeys } from "../../ipc/query-keys";

export const healthApi = {
  report: () => callCommand(core.libraryHealthReport()),
  forget: (ids: readonly number[]) => callCommand(core.missingForget([...ids])),
  unforget: (ids: readonly number[]) => callCommand(core.missingUnforget([...ids])),
  /** Null when the user cancelled the folder dialog. */
  relink: (id: number) => callCommand(core.missingRelink(id)),
};

export const healthReportOptions = () => queryOptions({ queryKey: queryKeys.library.healthReport(), queryFn: healthApi.report });
