// The Home screen's one read: every shelf and the stats from `home_sections`, stale at once so
// that each visit fetches it again (scans and library changes invalidate the `home` family).
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { queryKeys } from "../ipc/query-keys";

export const homeSectionsOptions = () =>
  queryOptions({
    queryKey: queryKeys.home.sections(),
    queryFn: () => callCommand(core.homeSections()),
    staleTime: 0,
  });
