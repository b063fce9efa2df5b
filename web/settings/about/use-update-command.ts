// One of the updater's commands behind a button: busy while it runs, its answer handed on, its
// failure shown with the code's text or the caller's fallback.
import { useState } from "react";

import { errorText } from "../../ipc/error-text";
import { uiLog } from "../../ipc/ui-log";
import { error as errorToast } from "../../ui/toast-store";

export function useUpdateCommand<T>(run: () => Promise<T>, failureKey: string, onAnswer?: (answer: T) => void) {
  const [busy, setBusy] = useState(false);
  const start = async () => {
    setBusy(true);
    try {
      // Run first: an optional call leaves its arguments unevaluated when there is no callee.
      const answer = await run();
      onAnswer?.(answer);
    } catch (failure) {
      uiLog.warn("An update command failed", failure);
      errorToast(errorText(failure, { key: failureKey }));
    } finally {
      setBusy(false);
    }
  };
  return { busy, start: () => void start() };
}
