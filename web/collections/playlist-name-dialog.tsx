// The one dialog that names a playlist or a folder: to create one, rename it or duplicate it. The
// field keeps what the user types; the name is trimmed, and an empty one is refused before anything
// is sent.
import { useId, useRef, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Input } from "../ui/input";
import { useKeptText } from "../ui/kept-text";
import { Label } from "../ui/label";

export type PlaylistNameMode = "create" | "rename" | "duplicate" | "create_folder" | "rename_folder";

export const playlistNameLimit = 100;

export interface PlaylistNameDialogProps {
  mode: PlaylistNameMode;
  initialName: string;
  /** Gives false or null when it failed (and has reported it): the dialog then stays open. */
  onSubmit: (name: string) => Promise<unknown> | unknown;
  onClose: () => void;
}

const ignoreSettled = () => {};

export function PlaylistNameDialog({ mode, initialName, onSubmit, onClose }: PlaylistNameDialogProps) {
  const t = useTranslator("components.playlists.name_dialog");
  // The text is the field's own: a later change of the initial name (a list refreshed while the
  // dialog is open) is taken only while the field does not have focus.
  const { text, setText, fieldProps } = useKeptText({ value: initialName, onSettled: ignoreSettled, delayMs: 200 });
  const [tried, setTried] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const running = useRef(false);
  const fieldId = useId();
  const errorId = useId();

  const folder = mode === "create_folder" || mode === "rename_folder";
  const creates = mode.startsWith("create");
  const trimmed = text.trim();
  const invalid = tried && trimmed === "";

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setTried(true);
    if (trimmed === "" || running.current) return;
    running.current = true;
    setSubmitting(true);
    try {
      const result = await onSubmit(trimmed);
      if (result !== false && result !== null) onClose();
    } finally {
      running.current = false;
      setSubmitting(false);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent zuno="playlist-name-dialog" size="sm" title={t(`${mode}_title`)}>
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4" noValidate>
          <div className="flex flex-col gap-2">
            <Label htmlFor={fieldId}>{t("name_label")}</Label>
            <Input
              id={fieldId}
              data-zuno-part="field"
              value={text}
              maxLength={playlistNameLimit}
              placeholder={t(folder ? "folder_placeholder" : "name_placeholder")}
              autoComplete="off"
              aria-invalid={invalid || undefined}
              aria-describedby={invalid ? errorId : undefined}
              onChange={(event) => setText(event.target.value)}
              onFocus={(event) => {
                fieldProps.onFocus();
                event.currentTarget.select();
              }}
              onBlur={fieldProps.onBlur}
            />
            {invalid && (
              <p id={errorId} role="alert" data-zuno-part="error" className="text-sm text-destructive">
                {t("name_required")}
              </p>
            )}
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" onClick={onClose}>
              {t("cancel")}
            </Button>
            <Button type="submit" disabled={submitting}>
              {t(creates ? "create" : "save")}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
