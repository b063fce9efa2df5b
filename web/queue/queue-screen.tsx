// The queue screen (`/queue`): the header with the number of entries, and the same toolbar, list
// and selection bar as the side panel in a centred column.
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { ScreenHeader } from "../ui/screen-header";
import { QueueEmpty } from "./queue-panel";
import { QueueList, QueueSelectionBar, QueueToolbar } from "./queue-panel-parts";

export function QueueScreen() {
  const t = useTranslator("screens.queue");
  const count = useStore(playerStore, (state) => state.entries.length);
  return (
    <div data-zuno="queue" className="flex h-full min-h-0 flex-col">
      <ScreenHeader title={t("title")} description={t("description", { count })} />
      {count === 0 ? (
        <QueueEmpty />
      ) : (
        <div className="mx-auto flex min-h-0 w-full max-w-[48rem] flex-1 flex-col px-6">
          <QueueToolbar variant="view" />
          <QueueList label={t("view_label")} />
          <QueueSelectionBar />
        </div>
      )}
    </div>
  );
}
