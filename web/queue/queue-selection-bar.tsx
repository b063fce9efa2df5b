// While entries are selected: how many, "Remove" (never the current entry, so it is disabled when
// only that one is selected) and a button that clears the selection.
import { X } from "lucide-react";
import { useSyncExternalStore } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { Button } from "../ui/button";
import { IconButton } from "../ui/icon-button";
import { queueSelectionStore } from "./queue-selection-store";
import { useQueueActions } from "./use-queue-actions";

export function QueueSelectionBar() {
  const t = useTranslator("screens.queue");
  const { selected } = useSyncExternalStore(queueSelectionStore.subscribe, queueSelectionStore.get);
  const currentId = useStore(playerStore, (state) => state.entries[state.currentIndex]?.entryId ?? null);
  const actions = useQueueActions();
  if (selected.size === 0) return null;
  const onlyCurrent = selected.size === 1 && currentId !== null && selected.has(currentId);
  return (
    <div data-zuno="queue-selection" role="status" className="flex items-center gap-2 border-t py-2 text-sm">
      <span className="flex-1">{t("selected", { count: selected.size })}</span>
      <Button variant="destructive" size="sm" disabled={onlyCurrent} onClick={() => void actions.removeEntries([...selected])}>
        {t("remove_selected")}
      </Button>
      <IconButton label={t("deselect")} size="sm" onClick={() => queueSelectionStore.clear()}>
        <X aria-hidden="true" size={16} />
      </IconButton>
    </div>
  );
}
