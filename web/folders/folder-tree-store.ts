// The folder tree's expanded nodes (by key) and the last folder shown, kept in memory until the
// page reloads.
import { createStore } from "zustand/vanilla";

import type { FolderSelection } from "./folder-rules";

interface FolderTreeState {
  expanded: ReadonlySet<string>;
  last: FolderSelection | null;
  /** Remembers the shown folder and opens every key given (the root and the folder's ancestors). */
  show: (selection: FolderSelection, keys: readonly string[]) => void;
  setExpanded: (key: string, open: boolean) => void;
}

export const folderTreeStore = createStore<FolderTreeState>()((set) => ({
  expanded: new Set(),
  last: null,
  show: (selection, keys) =>
    set((state) => {
      const missing = keys.filter((key) => !state.expanded.has(key));
      const same = state.last?.root === selection.root && state.last.path === selection.path;
      if (missing.length === 0 && same) return state;
      return { last: selection, expanded: missing.length === 0 ? state.expanded : new Set([...state.expanded, ...missing]) };
    }),
  setExpanded: (key, open) =>
    set((state) => {
      if (state.expanded.has(key) === open) return state;
      const expanded = new Set(state.expanded);
      if (open) expanded.add(key);
      else expanded.delete(key);
      return { expanded };
    }),
}));
