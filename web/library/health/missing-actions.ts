// Forget (with Undo) and Locate of the Missing tab. One forget and one relink run at a time:
// presses while one runs are ignored, and the buttons say so to assistive technology. The undo
// of a forget runs beside new forgets. Whatever the outcome, the report and the ledger's counts
// are read again once the command settles.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";

import { translate } from "../../i18n/translate";
import { presentError } from "../../ipc/present-error";
import { queryKeys } from "../../ipc/query-keys";
import { withUndoToast } from "../../ipc/undo-toast";
import { success, warning } from "../../ui/toast-store";
import { healthApi } from "./health-api";
import type { RelinkResultDto } from "../../ipc/generated/wire-types";

const prefix = "screens.library_health.missing";

/** The text of each relink outcome other than success. */
const outcomeKeys: Record<Exclude<RelinkResultDto, "relinked">, string> = {
  notFound: "not_found",
  noContentKey: "no_content_key",
  pathTaken: "path_taken",
  searchTruncated: "search_truncated",
};

export interface MissingActions {
  forgetting: boolean;
  relinking: boolean;
  forget: (ids: readonly number[]) => void;
  locate: (id: number) => void;
}

/** `onForgotten` runs once the forget's toast is up (the panel takes the focus). */
export function useMissingActions(onForgotten: () => void): MissingActions {
  const client = useQueryClient();
  const [forgetting, setForgetting] = useState(false);
  const [relinking, setRelinking] = useState(false);
  // The state is for drawing; the refs decide, so two presses in one turn start one command.
  const forgetRunning = useRef(false);
  const relinkRunning = useRef(false);

  const settled = useCallback(() => {
    void client.invalidateQueries({ queryKey: queryKeys.library.healthReport() });
    void client.invalidateQueries({ queryKey: queryKeys.library.ledgerInfo() });
  }, [client]);

  const forget = useCallback(
    (ids: readonly number[]) => {
      if (forgetRunning.current || ids.length === 0) return;
      forgetRunning.current = true;
      setForgetting(true);
      const list = [...ids];
      withUndoToast(
        () => healthApi.forget(list),
        () => healthApi.unforget(list).finally(settled),
        { message: translate(`${prefix}.forgot`, { count: list.length }), undoLabel: translate(`${prefix}.undo`), revertFailedKey: `${prefix}.undo_failed` },
      )
        .then(onForgotten, (error: unknown) => presentError(error, { key: `${prefix}.forget_failed` }))
        .finally(() => {
          forgetRunning.current = false;
          setForgetting(false);
          settled();
        });
    },
    [onForgotten, settled],
  );

  const locate = useCallback(
    (id: number) => {
      if (relinkRunning.current) return;
      relinkRunning.current = true;
      setRelinking(true);
      healthApi
        .relink(id)
        .then(
          (outcome) => {
            if (outcome === null) return;
            if (outcome === "relinked") success(translate(`${prefix}.relinked`));
            else warning(translate(`${prefix}.${outcomeKeys[outcome]}`));
          },
          (error: unknown) => presentError(error, { key: `${prefix}.relink_failed` }),
        )
        .finally(() => {
          relinkRunning.current = false;
          setRelinking(false);
          settled();
        });
    },
    [settled],
  );

  return { forgetting, relinking, forget, locate };
}
