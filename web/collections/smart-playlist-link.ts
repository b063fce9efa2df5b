// The detail page's way into the smart playlist editor: `openSmartRulesEditor` is its one caller
// of the editor's store.
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { smartEditorStore } from "./smart-editor-store";

/** Opens the smart playlist editor on the playlist's rules. */
export function openSmartRulesEditor(playlist: Pick<PlaylistDto, "id" | "name">): void {
  smartEditorStore.getState().openEdit(playlist);
}
