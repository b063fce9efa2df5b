// Applies the snapshot's two user stylesheets (global first, then the active theme's) whenever
// they change, and asks the core again for every user stylesheet when it mounts and whenever a
// stylesheet changed on disk or safe mode ended.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useLayoutEffect } from "react";

import { subscribeEffects } from "../ipc/event-effects";
import { libraryScanStore } from "../ipc/library-scan-store";
import { playerStore } from "../ipc/player-store";
import { queryKeys } from "../ipc/query-keys";
import { applyUserCss } from "./page-sheets";
import { useUserCssSnapshot } from "./user-css-snapshot";

export function UserCssApplier() {
  const client = useQueryClient();
  const snapshot = useUserCssSnapshot().data;
  const global = snapshot?.global ?? null;
  const theme = snapshot?.theme ?? null;
  const ready = snapshot !== undefined;

  useEffect(() => {
    void client.invalidateQueries({ queryKey: queryKeys.themes.userCssAll() });
    void client.invalidateQueries({ queryKey: queryKeys.themes.userCssFileAll() });
    const context = { client, player: playerStore, scan: libraryScanStore, now: () => performance.now() };
    return subscribeEffects(context, ["appearanceChanged"]);
  }, [client]);

  useLayoutEffect(() => {
    if (!ready) return;
    applyUserCss(document, "global", global);
    applyUserCss(document, "theme", theme);
  }, [ready, global, theme]);
  return null;
}
