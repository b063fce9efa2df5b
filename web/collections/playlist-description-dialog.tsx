// A playlist's description in a four-row text area of at most 500 characters. The area holds its
// own text: a refetch of the playlist while the dialog is open does not touch what is typed.
// Saving sends the trimmed text (empty clears it) and closes unless the save failed.
import { useId, useRef, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Label } from "../ui/label";

export const descriptionLimit = 500;

export interface PlaylistDescriptionDialogProps {
  initialText: string;
  /** False when the save failed (and was reported). */
  onSave: (text: string) => Promise<boolean>;
  onClose: () => void;
}

export function PlaylistDescriptionDialog({ initialText, onSave, onClose }: PlaylistDescriptionDialogProps) {
  const t = useTranslator("screens.playlist_detail.description_dialog");
  // Taken once, when the dialog opens.
  const [text, setText] = useState(initialText);
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  const fieldId = useId();

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (running.current) return;
    running.current = true;
    setSaving(true);
    try {
      if (await onSave(text.trim())) onClose();
    } finally {
      running.current = false;
      setSaving(false);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent zuno="playlist-description-dialog" size="sm" title={t("title")}>
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4" noValidate>
          <div className="flex flex-col gap-2">
            <Label htmlFor={fieldId}>{t("label")}</Label>
            <textarea
              id={fieldId}
              data-zuno-part="field"
              rows={4}
              maxLength={descriptionLimit}
              value={text}
              placeholder={t("placeholder")}
              onChange={(event) => setText(event.target.value)}
              className="w-full resize-none rounded-md border border-input bg-transparent px-3 py-2 text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            />
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose}>
              {t("cancel")}
            </Button>
            <Button type="submit" disabled={saving}>
              {t("save")}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
