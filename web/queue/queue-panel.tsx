// The queue in the side panel: the empty state, or the toolbar, the list and the selection bar.
// Those three come in their own module, asked for when the panel mounts: the queue is read only
// after the first screen, so the panel's first frame shows none of them, and until the module is
// in a queue with entries draws nothing below the tabs.
import { ListMusic } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { EmptyState } from "../ui/empty-state";
import { useLoadedPart } from "../ui/idle-part";
import { partLoader } from "../ui/part-loader";

const queuePanelParts = partLoader(() => import("./queue-panel-parts"));

export function QueueEmpty() {
  const t = useTranslator("screens.queue");
  return <EmptyState icon={<ListMusic aria-hidden="true" size={20} />} title={t("empty_title")} description={t("empty_description")} />;
}

export function QueuePanel() {
  const empty = useStore(playerStore, (state) => state.entries.length === 0);
  const parts = useLoadedPart(queuePanelParts);
  let body = null;
  if (empty) body = <QueueEmpty />;
  else if (parts)
    body = (
      <>
        <parts.QueueToolbar variant="panel" />
        <parts.QueueList />
        <parts.QueueSelectionBar />
      </>
    );
  return (
    <div data-zuno="queue-panel" className="flex h-full min-h-0 flex-col px-3">
      {body}
    </div>
  );
}
