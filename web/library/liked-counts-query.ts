// How many tracks, albums and artists are liked (the sidebar's Liked badge), under the track
// family so that every like refreshes it.
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { queryKeys } from "../ipc/query-keys";

export const likedCountsOptions = () =>
  queryOptions({
    queryKey: queryKeys.tracks.likedCounts(),
    queryFn: () => callCommand(core.favoritesCounts()),
  });
