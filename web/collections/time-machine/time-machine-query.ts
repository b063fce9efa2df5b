// The time machine's report for a range: stale at once, and the previous range's report stays
// shown while the next one loads.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";

import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import { queryKeys } from "../../ipc/query-keys";
import type { TimeMachineRange } from "./time-machine-range";

export const timeMachineReportOptions = (range: TimeMachineRange) =>
  queryOptions({
    queryKey: queryKeys.timeMachine.report({ fromMs: range.fromMs, toMs: range.toMs }),
    queryFn: () => callCommand(core.timeMachineReport({ fromMs: range.fromMs, toMs: range.toMs })),
    staleTime: 0,
    placeholderData: keepPreviousData,
  });
