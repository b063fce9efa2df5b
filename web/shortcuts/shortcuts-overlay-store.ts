// Whether the keyboard shortcut overlay is open.
import { createStore } from "zustand/vanilla";

interface OverlayState {
  open: boolean;
  setOpen: (open: boolean) => void;
}

export const shortcutsOverlayStore = createStore<OverlayState>((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
