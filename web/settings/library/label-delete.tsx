// A label's delete button, which asks first: the row shows a confirmation in its place, whose
// Cancel takes focus. Escape there cancels and goes no further; after a cancel focus is back on
// the delete button.
import { Trash2 } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";

import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import type { LabelDto } from "../../ipc/generated/wire-types";

export function LabelDelete({ label, onDelete }: { label: LabelDto; onDelete: () => Promise<boolean> }) {
  const t = useTranslator("components.library_settings.labels");
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const cancelButton = useRef<HTMLButtonElement>(null);
  const deleteButton = useRef<HTMLButtonElement>(null);
  const focusDelete = useRef(false);

  useEffect(() => {
    if (confirming) {
      cancelButton.current?.focus();
    } else if (focusDelete.current) {
      focusDelete.current = false;
      deleteButton.current?.focus();
    }
  }, [confirming]);

  const cancel = () => {
    focusDelete.current = true;
    setConfirming(false);
  };

  const confirm = async () => {
    setDeleting(true);
    const deleted = await onDelete();
    setDeleting(false);
    // A deleted label's row goes with the refreshed list.
    if (!deleted) cancel();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    cancel();
  };

  if (!confirming) {
    return (
      <Button
        ref={deleteButton}
        variant="ghost"
        size="sm"
        aria-label={t("delete", { name: label.name })}
        icon={<Trash2 size={14} aria-hidden="true" />}
        onClick={() => setConfirming(true)}
      >
        {t("delete_short")}
      </Button>
    );
  }
  return (
    <div role="group" aria-label={t("confirm_label")} onKeyDown={onKeyDown} className="flex flex-wrap items-center gap-2">
      <Button variant="destructive" size="sm" isLoading={deleting} disabled={deleting} onClick={() => void confirm()}>
        {t("confirm_delete", { name: label.name })}
      </Button>
      <Button ref={cancelButton} variant="outline" size="sm" disabled={deleting} onClick={cancel}>
        {t("cancel")}
      </Button>
    </div>
  );
}
