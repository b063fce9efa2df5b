// Copies a text and confirms it with a toast; a failure is logged as a warning and told.
import { uiLog } from "./ui-log";
import { error as errorToast, success } from "../ui/toast-store";

export async function copyText(text: string, copied: string, failed: string, copiedDuration?: number): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    success(copied, copiedDuration === undefined ? {} : { duration: copiedDuration });
  } catch (failure) {
    uiLog.warn("Copying to the clipboard failed", failure);
    errorToast(failed);
  }
}
