// The open request of the smart playlist editor: none, a new playlist (from a preset or from
// nothing) or the rules of an existing one. `SmartPlaylistEditorHost` draws the editor while a
// request is set. In memory only.
import { createStore } from "zustand/vanilla";

import type { Preset } from "../ipc/generated/wire-types";

export interface SmartEditedPlaylist {
  id: number;
  name: string;
}

export type SmartEditorRequest = { mode: "create"; preset: Preset | null } | { mode: "edit"; playlist: SmartEditedPlaylist };

interface SmartEditorState {
  request: SmartEditorRequest | null;
  openCreate: (preset?: Preset | null) => void;
  openEdit: (playlist: SmartEditedPlaylist) => void;
  close: () => void;
}

export const smartEditorStore = createStore<SmartEditorState>((set) => ({
  request: null,
  openCreate: (preset = null) => set({ request: { mode: "create", preset } }),
  openEdit: (playlist) => set({ request: { mode: "edit", playlist: { id: playlist.id, name: playlist.name } } }),
  close: () => set({ request: null }),
}));
