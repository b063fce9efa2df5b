// What the albums and artists screens were last showing (tile size, validated search), so the
// detail screens' Back links return to it. In memory only.
import { createStore } from "zustand/vanilla";

export interface BrowseSearch {
  sort: string;
  dir?: "asc" | "desc";
  q?: string;
}

interface AlbumsBrowseState {
  tileSize: number;
  search: BrowseSearch;
  setTileSize: (size: number) => void;
  setSearch: (search: BrowseSearch) => void;
}

interface ArtistsBrowseState {
  search: BrowseSearch;
  setSearch: (search: BrowseSearch) => void;
}

export const albumsBrowseStore = createStore<AlbumsBrowseState>((set) => ({
  tileSize: 160,
  search: { sort: "artist" },
  setTileSize: (tileSize) => set({ tileSize }),
  setSearch: (search) => set({ search }),
}));

export const artistsBrowseStore = createStore<ArtistsBrowseState>((set) => ({
  search: { sort: "name" },
  setSearch: (search) => set({ search }),
}));
