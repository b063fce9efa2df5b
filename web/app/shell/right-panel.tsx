// The side panel: underlined tabs Queue, Lyrics and Info; choosing one writes `rightPanelTab`.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { nowPlayingOverlayStore } from "../../now-playing/now-playing-overlay-store";
import { QueuePanel } from "../../queue/queue-panel";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../ui/tabs";
import { LyricsPanel, TrackInspector } from "../later-parts";
import { isPanelTab, panelTabs, type ShellLayout, type ShellLayoutSetter } from "./shell-layout";

export interface RightPanelProps {
  layout: ShellLayout;
  setLayout: ShellLayoutSetter;
}

export function RightPanel({ layout, setLayout }: RightPanelProps) {
  const t = useTranslator("components.app_shell.right_panel");
  // While the now-playing view covers the window the tabs' content is left out: none of it can be
  // seen, and it would otherwise follow every song under the view (the lyrics read and drawn
  // again, the queue's current row, the track's details). Closing the view mounts it again for
  // the song playing then.
  const covered = useStore(nowPlayingOverlayStore, (state) => state.open);
  // The shell's grid sizes the panel, never its content: size and layout containment keep a
  // change inside it (a list measuring its rows, a tab's content arriving) from laying out the
  // whole shell and the screen beside it again, which WebKit otherwise does on every such change.
  return (
    <aside data-zuno="right-panel" aria-label={t("label")} className="flex h-full min-h-0 flex-col bg-background [contain:size_layout]">
      <Tabs
        value={layout.rightPanelTab}
        onValueChange={(tab) => {
          if (isPanelTab(tab)) setLayout({ rightPanelTab: tab });
        }}
        variant="underline"
        size="sm"
        className="min-h-0 flex-1"
      >
        <TabsList label={t("tabs")} className="px-3 pt-2">
          {panelTabs.map((tab) => (
            <TabsTrigger key={tab} value={tab}>
              {t(tab)}
            </TabsTrigger>
          ))}
        </TabsList>
        <TabsContent value="queue" className="flex min-h-0 flex-1 flex-col">
          {!covered && <QueuePanel />}
        </TabsContent>
        <TabsContent value="lyrics" className="flex min-h-0 flex-1 flex-col">
          {!covered && <LyricsPanel />}
        </TabsContent>
        <TabsContent value="info" className="min-h-0 flex-1 overflow-y-auto">
          {!covered && <TrackInspector />}
        </TabsContent>
      </Tabs>
    </aside>
  );
}
