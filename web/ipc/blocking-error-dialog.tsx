// The dialog of a critical error: open while the blocking store holds one; closing it in any way
// dismisses the entry, and Report hands the error's code to the contact dialog.
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { Dialog, DialogContent } from "../ui/dialog";
import { blockingErrorStore } from "./blocking-error-store";
import { openContactDialog } from "./contact-dialog-store";
import { ErrorActions } from "./error-actions";
import { reportableCode } from "./error-text";

export function BlockingErrorDialog() {
  const t = useTranslator("components.error_feedback");
  const current = useStore(blockingErrorStore, (state) => state.current);
  const dismiss = () => blockingErrorStore.getState().dismiss();
  const report = () => {
    const errorCode = reportableCode(current?.error);
    dismiss();
    openContactDialog({ kind: "problem", errorCode });
  };
  return (
    <Dialog
      open={current !== null}
      onOpenChange={(open) => {
        if (!open) dismiss();
      }}
    >
      <DialogContent
        zuno="blocking-error-dialog"
        role="alertdialog"
        size="md"
        hideClose
        title={t("blocking_title")}
        description={current?.message ?? ""}
        initialFocus='[data-zuno-part="close"]'
      >
        <ErrorActions error={current?.error} onClose={dismiss} onReport={report} />
      </DialogContent>
    </Dialog>
  );
}
