// Switching online access or background lookups on: the core asks in its own window and stores
// the switch only when the user agrees. A "no" answers false and shows nothing; a failure shows
// the section's save failure. The settings and the online status are read again either way.
import { useIsMutating, useMutation, useQueryClient } from "@tanstack/react-query";

import { translate } from "../../i18n/translate";
import { queryKeys } from "../../ipc/query-keys";
import { uiLog } from "../../ipc/ui-log";
import { error as errorToast } from "../../ui/toast-store";
import { onlineApi } from "./online-api";

const onlineSaveFailedKey = "components.online_settings.save_failed";

type ConsentKind = "access" | "background";

const calls: Record<ConsentKind, () => Promise<boolean>> = { access: onlineApi.enable, background: onlineApi.enableBackground };

export const consentMutationKey = (kind: ConsentKind) => ["online", "consent", kind] as const;

export function useOnlineConsent(kind: ConsentKind) {
  const client = useQueryClient();
  const running = useIsMutating({ mutationKey: consentMutationKey(kind) }) > 0;
  const mutation = useMutation({
    mutationKey: consentMutationKey(kind),
    mutationFn: calls[kind],
    meta: { suppressErrorToast: true },
    onError: (failure) => {
      uiLog.warn(`Switching online ${kind} on failed`, failure);
      errorToast(translate(onlineSaveFailedKey));
    },
    onSettled: () => {
      void client.invalidateQueries({ queryKey: queryKeys.settings() });
      void client.invalidateQueries({ queryKey: queryKeys.online.status() });
    },
  });
  return { running, ask: () => (running ? undefined : mutation.mutate()) };
}
