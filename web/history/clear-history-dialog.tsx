// The question before the whole history is forgotten: an alert dialog whose "Clear history" stays
// disabled while the core works, and the dialog stays until the core has answered; on success it
// closes, on failure it stays open (the failure is shown by the caller's clear).
import { useState } from "react";

import type { Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";

export interface ClearHistoryDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Clears the history; true when it was cleared. */
  clear: () => Promise<boolean>;
  onCleared: () => void;
  t: Translate;
}

export function ClearHistoryDialog({ open, onOpenChange, clear, onCleared, t }: ClearHistoryDialogProps) {
  const [running, setRunning] = useState(false);
  const confirm = async () => {
    setRunning(true);
    const cleared = await clear();
    setRunning(false);
    if (cleared) onCleared();
  };
  return (
    <Dialog open={open} onOpenChange={(next) => running || onOpenChange(next)}>
      <DialogContent zuno="clear-history-dialog" role="alertdialog" size="sm" hideClose title={t("clear_dialog.title")} description={t("clear_dialog.description")}>
        <DialogFooter>
          <Button variant="outline" onClick={() => running || onOpenChange(false)}>
            {t("clear_dialog.cancel")}
          </Button>
          <Button variant="destructive" disabled={running} isLoading={running} onClick={() => void confirm()}>
            {t("clear_dialog.confirm")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
