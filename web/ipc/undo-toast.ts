// A destructive action that runs at once and offers "Undo" in a toast; the undo works once and
// a failed revert is presented.
import { presentError } from "./present-error";
import { dismissToast, toast } from "../ui/toast-store";

export interface UndoToastOptions {
  message: string;
  undoLabel: string;
  duration?: number;
  revertFailedKey: string;
}

export async function withUndoToast<T>(action: () => Promise<T>, revert: (result: T) => Promise<unknown> | unknown, options: UndoToastOptions): Promise<T> {
  const result = await action();
  let used = false;
  const id = toast(options.message, {
    duration: options.duration ?? 8000,
    action: {
      label: options.undoLabel,
      onClick: () => {
        if (used) return;
        used = true;
        dismissToast(id);
        Promise.resolve()
          .then(() => revert(result))
          .catch((error: unknown) => presentError(error, { key: options.revertFailedKey }));
      },
    },
  });
  return result;
}
