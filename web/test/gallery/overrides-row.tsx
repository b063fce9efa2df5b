// The user's shortcut overrides following the settings: the sync, the settings event's effect,
// the dispatcher and one action that logs its runs.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useEffect, useState } from "react";

import { subscribeEffects } from "../../ipc/event-effects";
import { createLibraryScanStore } from "../../ipc/library-scan-store";
import { createPlayerStore } from "../../ipc/player-store";
import { ShortcutOverridesSync } from "../../shortcuts/shortcut-overrides-sync";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { useShortcutActions } from "../../shortcuts/use-shortcut-actions";
import { GalleryLog, useGalleryLog } from "./gallery-log";

function Mute({ log }: { log: (line: string) => void }) {
  useShortcutActions([
    { id: "playback.mute", label: "components.shortcuts.actions.playback_mute", group: "playback", scope: "app", defaultBindings: ["M"], run: () => log("mute") },
  ]);
  return null;
}

export function OverridesRow() {
  const [client] = useState(() => new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY } } }));
  const [lines, log] = useGalleryLog();
  useEffect(
    () => subscribeEffects({ client, player: createPlayerStore(), scan: createLibraryScanStore(undefined, client), now: () => 0 }, ["settingsChanged"]),
    [client],
  );
  return (
    <QueryClientProvider client={client}>
      <ShortcutOverridesSync />
      <ShortcutDispatcher />
      <Mute log={log} />
      <GalleryLog lines={lines} />
    </QueryClientProvider>
  );
}
