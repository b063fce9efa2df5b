// What the Matches tab sends: starting and stopping a run, the decision on one candidate, and
// pausing or resuming the background lookups. Start, stop and the decisions read every match
// query again when they settle. A failed stop is reported by the query client's shared report
// alone; the others say what failed in their own words.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useCallback, useState } from "react";

import { translate } from "../../../i18n/translate";
import { presentError } from "../../../ipc/present-error";
import { queryKeys } from "../../../ipc/query-keys";
import { writeSettingsGroup } from "../../../ipc/settings-query";
import { error as errorToast, success, warning } from "../../../ui/toast-store";
import { matchApi } from "./match-queries";

const prefix = "screens.library_health.matches";

function useMatchesSettled() {
  const client = useQueryClient();
  return () => void client.invalidateQueries({ queryKey: queryKeys.library.matches() });
}

export function useMatchRun() {
  const settled = useMatchesSettled();
  const start = useMutation({
    mutationFn: matchApi.start,
    meta: { suppressErrorToast: true },
    onError: (failure) => presentError(failure, { key: `${prefix}.start_failed` }),
    onSettled: settled,
  });
  const stop = useMutation({ mutationFn: matchApi.stop, onSettled: settled });
  return { start, stop };
}

export type Decision = "accept" | "reject" | "undo";

const sent: Record<Decision, (trackId: number, mbid: string) => Promise<boolean>> = {
  accept: matchApi.accept,
  reject: matchApi.reject,
  undo: matchApi.reject,
};

const doneKey: Record<Decision, string> = { accept: "accepted", reject: "rejected", undo: "undone" };

/**
 * The decisions on one candidate: each candidate holds its own, so decisions on different
 * candidates run together and each disables only its own buttons. `onAnswered` runs once the
 * core answered (the panel takes the focus).
 */
export function useCandidateDecision(trackId: number, mbid: string, onAnswered: () => void) {
  const settled = useMatchesSettled();
  const decision = useMutation({
    mutationFn: (kind: Decision) => sent[kind](trackId, mbid),
    meta: { suppressErrorToast: true },
    onSuccess: (stored, kind) => {
      if (stored) success(translate(`${prefix}.${doneKey[kind]}`));
      else warning(translate(`${prefix}.gone`));
      onAnswered();
    },
    onError: (failure) => presentError(failure, { key: `${prefix}.save_failed` }),
    onSettled: settled,
  });
  return { busy: decision.isPending, decide: (kind: Decision) => decision.mutate(kind) };
}

const enrichPrefix = `${prefix}.enrich`;

/**
 * Pausing and resuming the background lookups. Resume asks the core, which asks the user: its
 * false (a no, or another question open) is no failure and shows nothing. Pause writes the
 * `online` group with `background` off. Either way the lookups' status and the settings are read
 * again once it settles.
 */
export function useBackgroundToggle() {
  const client = useQueryClient();
  const [pausing, setPausing] = useState(false);
  const settled = useCallback(() => {
    void client.invalidateQueries({ queryKey: queryKeys.library.enrichStatus() });
    void client.invalidateQueries({ queryKey: queryKeys.settings() });
  }, [client]);
  const resume = useMutation({
    mutationFn: matchApi.enableBackground,
    meta: { suppressErrorToast: true },
    onError: () => errorToast(translate(`${enrichPrefix}.save_failed`)),
    onSettled: settled,
  });
  const pause = useCallback(() => {
    const write = writeSettingsGroup(client, "online", { background: false });
    if (write === undefined) return;
    setPausing(true);
    write
      .catch(() => errorToast(translate(`${enrichPrefix}.save_failed`)))
      .finally(() => {
        setPausing(false);
        settled();
      });
  }, [client, settled]);
  return { busy: pausing || resume.isPending, pause, resume: () => resume.mutate() };
}
