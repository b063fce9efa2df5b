// The genres screen's last filter and sort, kept in memory for the "All genres" link of a genre's
// page until the page reloads.
import { createStore } from "zustand/vanilla";

import type { GenreSort } from "./genre-rules";

interface GenresScreenState {
  q: string;
  sort: GenreSort;
  remember: (q: string, sort: GenreSort) => void;
}

export const genresScreenStore = createStore<GenresScreenState>()((set) => ({
  q: "",
  sort: "name",
  remember: (q, sort) => set({ q, sort }),
}));

/** The search of the link back to the genres screen. */
export function genresBackSearch(state: Pick<GenresScreenState, "q" | "sort">): { sort: GenreSort; q?: string } {
  return state.q === "" ? { sort: state.sort } : { sort: state.sort, q: state.q };
}
