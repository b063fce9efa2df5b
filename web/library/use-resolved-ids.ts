// The ids of an asynchronous selection, resolved once and again on `retry`.
import { useCallback, useEffect, useState } from "react";

import { uiLog } from "../ipc/ui-log";

export type ResolvedIds = { status: "pending"; ids: null } | { status: "failed"; ids: null } | { status: "done"; ids: readonly number[] };

interface Outcome {
  attempt: number;
  result: ResolvedIds;
}

export function useResolvedIds(resolve: () => Promise<number[]>): ResolvedIds & { retry: () => void } {
  const [attempt, setAttempt] = useState(0);
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  useEffect(() => {
    let live = true;
    resolve().then(
      (ids) => {
        if (live) setOutcome({ attempt, result: { status: "done", ids } });
      },
      (error: unknown) => {
        uiLog.warn("Resolving the tracks to edit failed", error);
        if (live) setOutcome({ attempt, result: { status: "failed", ids: null } });
      },
    );
    return () => {
      live = false;
    };
  }, [resolve, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  const result: ResolvedIds = outcome?.attempt === attempt ? outcome.result : { status: "pending", ids: null };
  return { ...result, retry };
}
