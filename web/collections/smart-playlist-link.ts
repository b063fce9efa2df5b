// The detail page's two smart playlist actions: opening the rules in the smart playlist editor,
// and matching a snapshot's rules again. The editor is reached only through `openSmartRulesEditor`.
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { smartEditorStore } from "./smart-editor-store";
import { useSmartPlaylistActions } from "./smart-playlist-actions";

/** Opens the smart playlist editor on the playlist's rules. */
export function openSmartRulesEditor(playlist: Pick<PlaylistDto, "id" | "name">): void {
  smartEditorStore.getState().openEdit(playlist);
}

/** Refreshes a snapshot from its rules: a short toast on success, the failure reported; the
 * playlist family refetched either way (the editor's own refresh action). */
export function useSmartRefresh(): (playlist: Pick<PlaylistDto, "id" | "name">) => Promise<boolean> {
  return useSmartPlaylistActions().refresh;
}
