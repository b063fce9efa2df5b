// Turning update checks on: the core asks in its own window and answers an outcome, which is
// shown as a toast; the settings and the status are read again whatever happened. The section's
// switch and the banner share the one call, so each sees it running.
import { useIsMutating, useMutation, useQueryClient } from "@tanstack/react-query";

import { translate } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import type { EnableOutcome } from "../../ipc/generated/wire-types";
import { queryKeys } from "../../ipc/query-keys";
import { uiLog } from "../../ipc/ui-log";
import { error as errorToast, info, success, warning } from "../../ui/toast-store";
import { updateApi } from "./update-api";

const outcomes = "components.update_banner.outcome";
const enableKey = ["update", "enable"] as const;

/** The toast of an outcome: the wait one for 6 s with its seconds, the busy one for 8 s. */
export function showEnableOutcome(outcome: EnableOutcome): void {
  switch (outcome.kind) {
    case "on":
      success(translate(`${outcomes}.on`));
      return;
    case "declined":
      info(translate(`${outcomes}.declined`));
      return;
    case "wait":
      info(translate(`${outcomes}.wait`, { count: outcome.seconds }), { duration: 6000 });
      return;
    case "busy":
      warning(translate(`${outcomes}.busy`), { duration: 8000 });
      return;
  }
}

export function useEnableUpdates(failureKey: string) {
  const client = useQueryClient();
  const running = useIsMutating({ mutationKey: enableKey }) > 0;
  const mutation = useMutation({
    mutationKey: enableKey,
    mutationFn: updateApi.enable,
    meta: { suppressErrorToast: true },
    onSuccess: showEnableOutcome,
    onError: (failure) => {
      uiLog.warn("Turning update checks on failed", failure);
      errorToast(errorText(failure, { key: failureKey }));
    },
    onSettled: () => {
      void client.invalidateQueries({ queryKey: queryKeys.settings() });
      void client.invalidateQueries({ queryKey: queryKeys.update.status() });
    },
  });
  return { running, enable: () => (running ? undefined : mutation.mutate()) };
}
