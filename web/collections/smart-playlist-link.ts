// The detail page's two smart playlist actions: opening the rules in the smart playlist editor,
// and matching a snapshot's rules again. The editor is reached only through `openSmartRulesEditor`.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

import { translate } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { toast } from "../ui/toast-store";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { playlistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";

export const refreshedToastMs = 2500;

/** Opens the smart playlist editor on the playlist's rules. The page has no editor yet, so this
 * does nothing for now. */
export function openSmartRulesEditor(playlist: Pick<PlaylistDto, "id" | "name">): void {
  void playlist;
}

/** Refreshes a snapshot from its rules: a short toast on success, the failure reported; the
 * playlist family refetched either way. */
export function useSmartRefresh(): (playlist: Pick<PlaylistDto, "id" | "name">) => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    async (playlist) => {
      try {
        await playlistApi.smartRefresh(playlist.id);
        toast(translate("components.smart_playlist.refreshed", { name: playlist.name }), { duration: refreshedToastMs });
      } catch (error) {
        presentError(error, { key: "components.smart_playlist.failed_refresh" });
      } finally {
        void client.invalidateQueries({ queryKey: playlistKeys.all() });
      }
    },
    [client],
  );
}
