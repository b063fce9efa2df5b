// Asked before tracks go into a playlist that holds some of them already: skip those, add them
// anyway, or add nothing. When every track is there, only adding anyway and cancelling are left.
import { useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import type { OnDuplicateDto } from "../ipc/generated/wire-types";
import type { DuplicatePrompt } from "./playlist-picker-store";

export interface DuplicateTracksPromptProps {
  prompt: DuplicatePrompt;
  onConfirm: (policy: OnDuplicateDto) => void;
  onCancel: () => void;
}

export function DuplicateTracksPrompt({ prompt, onConfirm, onCancel }: DuplicateTracksPromptProps) {
  const t = useTranslator("components.playlists.duplicates");
  const skip = useRef<HTMLButtonElement>(null);
  const addAnyway = useRef<HTMLButtonElement>(null);
  const all = prompt.present >= prompt.trackIds.length;
  const name = prompt.playlist.name;
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent zuno="duplicate-prompt" role="alertdialog" size="sm" hideClose title={t("title")} initialFocus={all ? addAnyway : skip}>
        <p data-zuno-part="body" className="text-sm">
          {all ? t("body_all", { count: prompt.trackIds.length, name }) : t("body", { count: prompt.present, name })}
        </p>
        <DialogFooter>
          <Button variant="outline" onClick={onCancel}>
            {t("cancel")}
          </Button>
          {!all && (
            <Button ref={skip} variant="secondary" onClick={() => onConfirm("skip")}>
              {t("skip")}
            </Button>
          )}
          <Button ref={addAnyway} onClick={() => onConfirm("add")}>
            {t("add_anyway")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
