// The Matches tab's commands and queries: the match status, the review list in pages, and the
// background lookups' status. The polling intervals belong to the observers of the shown tab
// (`polled`): the screen's badge reads the same status without polling, so leaving the tab stops
// every poll. Each is read again when it is shown (a run or the lookups may have moved on while
// another tab or screen was open). Status failures are shown in place, so the shared report
// stays quiet about them.
import { infiniteQueryOptions, queryOptions } from "@tanstack/react-query";

import { callCommand } from "../../../ipc/call-command";
import { commandBindings as core } from "../../../ipc/generated/command-bindings";
import { queryKeys } from "../../../ipc/query-keys";
import { hasNextReviewPage, nextReviewOffset, reviewPageSize } from "./match-rules";
import type { EnrichStatusDto, MatchReviewKind, MatchStatusDto } from "../../../ipc/generated/wire-types";

export const matchPollMs = { statusRunning: 1_500, statusIdle: 20_000, reviewRunning: 4_000, enrichWorking: 5_000, enrichIdle: 20_000 } as const;

export const matchApi = {
  status: () => callCommand(core.onlineMatchStatus()),
  /** False when a run is going already. */
  start: () => callCommand(core.onlineMatchStart()),
  stop: () => callCommand(core.onlineMatchStop()),
  review: (kind: MatchReviewKind, offset: number) => callCommand(core.onlineMatchReview(kind, offset, reviewPageSize)),
  /** True when the decision was stored, false when that match is gone. The ids go back as received. */
  accept: (trackId: number, mbid: string) => callCommand(core.onlineMatchAccept(trackId, mbid)),
  reject: (trackId: number, mbid: string) => callCommand(core.onlineMatchReject(trackId, mbid)),
  enrichStatus: () => callCommand(core.enrichStatus()),
  /** Asks in the core's own window; answers whether background lookups are on now. */
  enableBackground: () => callCommand(core.onlineEnableBackground()),
};

export const matchStatusOptions = (polled = false) =>
  queryOptions({
    queryKey: queryKeys.library.matchesStatus(),
    queryFn: matchApi.status,
    refetchOnMount: "always",
    retry: false,
    meta: { suppressErrorToast: true },
    refetchInterval: polled ? (query: { state: { data?: MatchStatusDto } }) => (query.state.data?.running ? matchPollMs.statusRunning : matchPollMs.statusIdle) : false,
  });

export const matchReviewOptions = (kind: MatchReviewKind, running: boolean) =>
  infiniteQueryOptions({
    queryKey: queryKeys.library.matchesReview(kind),
    queryFn: ({ pageParam }) => matchApi.review(kind, pageParam),
    initialPageParam: 0,
    getNextPageParam: (last, pages) => (hasNextReviewPage(last) ? nextReviewOffset(pages) : undefined),
    refetchOnMount: "always",
    meta: { suppressErrorToast: true },
    refetchInterval: running ? matchPollMs.reviewRunning : false,
  });

export const enrichStatusOptions = () =>
  queryOptions({
    queryKey: queryKeys.library.enrichStatus(),
    queryFn: matchApi.enrichStatus,
    refetchOnMount: "always",
    retry: false,
    meta: { suppressErrorToast: true },
    refetchInterval: (query: { state: { data?: EnrichStatusDto } }) => (query.state.data?.phase === "working" ? matchPollMs.enrichWorking : matchPollMs.enrichIdle),
  });
