// "Move to…": the places a playlist or folder can go, the top level first, then the folders in a
// depth-first walk without the excluded ones; the current place is shown disabled and checked.
import { Check, Folder, House } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import type { PlaylistFolderDto } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { moveOptions } from "./playlist-tree";

export interface MoveToFolderDialogProps {
  subjectName: string;
  folders: readonly PlaylistFolderDto[];
  excluded: ReadonlySet<number>;
  /** Null: the top level. */
  currentFolderId: number | null;
  onPick: (folderId: number | null) => void;
  onClose: () => void;
}

export function MoveToFolderDialog({ subjectName, folders, excluded, currentFolderId, onPick, onClose }: MoveToFolderDialogProps) {
  const t = useTranslator("components.playlists.move_dialog");
  const options = moveOptions(folders, excluded, currentFolderId);
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent zuno="playlist-move-dialog" size="sm" title={t("title", { name: subjectName })} initialFocus="[data-zuno-part=option]:not([disabled])">
        <ul className="flex max-h-[18rem] flex-col gap-0.5 overflow-y-auto" data-zuno-part="options">
          {options.map((option) => (
            <li key={option.folderId ?? "top"}>
              <button
                type="button"
                data-zuno-part="option"
                disabled={option.current}
                aria-current={option.current ? "location" : undefined}
                onClick={() => {
                  onClose();
                  onPick(option.folderId);
                }}
                style={{ paddingLeft: `${0.5 + (option.depth - 1)}rem` }}
                className="flex h-8 w-full items-center gap-2 rounded-md pr-2 text-left text-sm hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-60"
              >
                {option.folderId === null ? <House aria-hidden="true" size={16} /> : <Folder aria-hidden="true" size={16} />}
                <span className="min-w-0 flex-1 truncate">{option.name ?? t("top_level")}</span>
                {option.current && (
                  <>
                    <Check aria-hidden="true" size={14} />
                    <span className="sr-only">{t("current")}</span>
                  </>
                )}
              </button>
            </li>
          ))}
        </ul>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
