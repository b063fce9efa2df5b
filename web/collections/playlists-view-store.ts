// The playlists screen's layout, grid or list: kept in memory for the page's life, not persisted.
import { createStore } from "zustand/vanilla";

export type PlaylistsLayout = "grid" | "list";

interface PlaylistsViewState {
  layout: PlaylistsLayout;
  setLayout: (layout: PlaylistsLayout) => void;
}

export const playlistsViewStore = createStore<PlaylistsViewState>()((set) => ({
  layout: "grid",
  setLayout: (layout) => set({ layout }),
}));
