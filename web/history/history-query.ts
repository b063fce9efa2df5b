// The listening history in the cache: one infinite list per filter (100 plays a page, each page
// asked with the cursor the one before gave), the previous filter's list kept on screen while a
// new one loads. Removing a play takes it out of every cached page at once, then asks the core;
// clearing asks first. Either way the history family follows: marked stale after a removal (the
// pages already show it), read again after clearing.
import { infiniteQueryOptions, keepPreviousData, useQueryClient, type InfiniteData } from "@tanstack/react-query";
import { useCallback, useRef } from "react";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { HistoryCursorDto, HistoryPageDto } from "../ipc/generated/wire-types";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import type { HistoryFilter } from "./history-rules";

export const historyPageSize = 100;

type HistoryPages = InfiniteData<HistoryPageDto, HistoryCursorDto | null>;

export function historyListOptions(filter: HistoryFilter) {
  return infiniteQueryOptions({
    queryKey: queryKeys.history.list(filter),
    queryFn: ({ pageParam }) =>
      callCommand(core.historyPage({ sinceMs: filter.sinceMs, untilMs: filter.untilMs, text: filter.text, after: pageParam, limit: historyPageSize })),
    initialPageParam: null as HistoryCursorDto | null,
    getNextPageParam: (last: HistoryPageDto) => last.next,
    placeholderData: keepPreviousData,
  });
}

const isHistoryPages = (data: unknown): data is HistoryPages => typeof data === "object" && data !== null && Array.isArray((data as HistoryPages).pages);

/** The pages without the plays of `gone`. */
function withoutPlays(data: HistoryPages, gone: ReadonlySet<number>): HistoryPages {
  return { ...data, pages: data.pages.map((page) => ({ ...page, events: page.events.filter((event) => !gone.has(event.eventId)) })) };
}

/** Removes one play: gone from every cached page at once, back with the failure's text if the
 * core refuses (other removals made meanwhile stay done). */
export function useRemovePlay(): (eventId: number) => Promise<void> {
  const client = useQueryClient();
  // Plays taken out of the pages whose removal has not failed.
  const removed = useRef(new Set<number>());
  return useCallback(
    async (eventId: number) => {
      const family = { queryKey: queryKeys.history.all() };
      const before = client.getQueriesData(family);
      removed.current.add(eventId);
      client.setQueriesData(family, (data: unknown) => (isHistoryPages(data) ? withoutPlays(data, new Set([eventId])) : data));
      try {
        await callCommand(core.historyRemove([eventId]));
      } catch (error) {
        removed.current.delete(eventId);
        for (const [key, data] of before) client.setQueryData(key, isHistoryPages(data) ? withoutPlays(data, removed.current) : data);
        presentError(error, { key: "screens.history.failed_remove" });
      } finally {
        void client.invalidateQueries({ ...family, refetchType: "none" });
      }
    },
    [client],
  );
}

/** Clears the whole history; the family is read again whether or not the core did it. */
export function useClearHistory(): () => Promise<boolean> {
  const client = useQueryClient();
  return useCallback(async () => {
    try {
      await callCommand(core.historyClear());
      return true;
    } catch (error) {
      presentError(error, { key: "screens.history.failed_clear" });
      return false;
    } finally {
      void client.invalidateQueries({ queryKey: queryKeys.history.all() });
    }
  }, [client]);
}
