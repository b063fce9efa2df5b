// The health screen's commands: the report, forgetting a missing track and taking that back,
// and looking for a missing track's file in a folder the user picks.
import { queryOptions, type QueryClient } from "@tanstack/react-query";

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

// The report's ask and answer are marked in the page's timeline, for measuring an arrival's time
// beside the core's.
async function readReport() {
  performance.mark("zuno:health-report-ask");
  const report = await healthApi.report();
  performance.mark("zuno:health-report-answer");
  return report;
}

export const healthReportOptions = () => queryOptions({ queryKey: queryKeys.library.healthReport(), queryFn: readReport });

/** Starts reading the report ahead of the screen about to show it, under the screen's own key:
 * nothing when it is cached or on the way already. */
export function prefetchHealthReport(client: QueryClient): void {
  void client.prefetchQuery(healthReportOptions());
}
