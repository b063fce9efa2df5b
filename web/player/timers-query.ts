// The timers cache: the core's stop-after-current flag and sleep timer with the page time it
// arrived, loaded once and replaced by every `timers:changed` while someone shows it.
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";

import { queryKeys } from "../ipc/query-keys";
import { timersApi } from "../ipc/timers-api";
import type { TimersState } from "../ipc/generated/wire-types";

export interface TimersEntry {
  state: TimersState;
  /** The monotonic page time at which `state` arrived. */
  receivedAt: number;
}

export const noTimers: TimersEntry = { state: { stopAfterCurrent: false, sleep: null }, receivedAt: 0 };

const monotonicNow = () => performance.now();

export const timersOptions = (now: () => number = monotonicNow) =>
  queryOptions({
    queryKey: queryKeys.timers(),
    queryFn: async (): Promise<TimersEntry> => ({ state: await timersApi.getTimersState(), receivedAt: now() }),
    staleTime: Number.POSITIVE_INFINITY,
    gcTime: Number.POSITIVE_INFINITY,
  });

export function useTimers(now: () => number = monotonicNow): TimersEntry {
  const client = useQueryClient();
  useEffect(() => timersApi.onChanged((state) => client.setQueryData<TimersEntry>(queryKeys.timers(), { state, receivedAt: now() })), [client, now]);
  return useQuery(timersOptions(now)).data ?? noTimers;
}
