// The queue in the side panel: the empty state, or the toolbar, the list and the selection bar.
import { ListMusic } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { EmptyState } from "../ui/empty-state";
import { QueueList } from "./queue-list";
import { QueueSelectionBar } from "./queue-selection-bar";
import { QueueToolbar } from "./queue-toolbar";

export function QueueEmpty() {
  const t = useTranslator("screens.queue");
  return <EmptyState icon={<ListMusic aria-hidden="true" size={20} />} title={t("empty_title")} description={t("empty_description")} />;
}

export function QueuePanel() {
  const empty = useStore(playerStore, (state) => state.entries.length === 0);
  return (
    <div data-zuno="queue-panel" className="flex h-full min-h-0 flex-col px-3">
      {empty ? (
        <QueueEmpty />
      ) : (
        <>
          <QueueToolbar variant="panel" />
          <QueueList />
          <QueueSelectionBar />
        </>
      )}
    </div>
  );
}
