// The versions the user answered "Later" for on the update banner: hidden until the page reloads.
import { createStore } from "zustand/vanilla";

interface DismissedUpdates {
  versions: ReadonlySet<string>;
  dismiss: (version: string) => void;
}

export const dismissedUpdatesStore = createStore<DismissedUpdates>((set) => ({
  versions: new Set(),
  dismiss: (version) => set((state) => ({ versions: new Set([...state.versions, version]) })),
}));
