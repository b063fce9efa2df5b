// The inspector's details of one track, through `track_details`: only for a track of the
// library (an id above 0), never retried, and showing the previous track's details while the
// next one loads. The inspector shows a failure itself.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { queryKeys } from "../ipc/query-keys";
import type { QueryErrorMeta } from "../ipc/query-client";

export const trackDetailsOptions = (id: number) =>
  queryOptions({
    queryKey: queryKeys.tracks.details(id),
    queryFn: () => callCommand(core.trackDetails(id)),
    enabled: id > 0,
    retry: false,
    placeholderData: keepPreviousData,
    meta: { suppressErrorToast: true } satisfies QueryErrorMeta,
  });
