// The open "Add to playlist" picker (how many tracks, and how to resolve their ids) and the open
// question about tracks already in the chosen playlist. One host draws both; in memory only.
import { createStore } from "zustand/vanilla";

import type { PlaylistDto } from "../ipc/generated/wire-types";

/** What the actions need to know of a playlist to name it in their feedback. */
export type PlaylistRef = Pick<PlaylistDto, "id" | "name">;

export interface PlaylistPickerRequest {
  count: number;
  resolve: () => Promise<number[]>;
}

export interface DuplicatePrompt {
  playlist: PlaylistRef;
  trackIds: number[];
  /** How many of `trackIds` the playlist already holds. */
  present: number;
}

interface PlaylistPickerState {
  request: PlaylistPickerRequest | null;
  prompt: DuplicatePrompt | null;
  openPicker: (request: PlaylistPickerRequest) => void;
  closePicker: () => void;
  /** Asks what to do with the tracks already there; the picker closes. */
  askAboutDuplicates: (prompt: DuplicatePrompt) => void;
  closePrompt: () => void;
}

export const playlistPickerStore = createStore<PlaylistPickerState>((set) => ({
  request: null,
  prompt: null,
  openPicker: (request) => set({ request }),
  closePicker: () => set({ request: null }),
  askAboutDuplicates: (prompt) => set({ prompt, request: null }),
  closePrompt: () => set({ prompt: null }),
}));

export type PlaylistPickerStore = typeof playlistPickerStore;
