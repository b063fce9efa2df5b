// Whether the command palette is open. Its text, results and active option are its session's
// (palette-session.ts), started over on each opening.
import { createStore } from "zustand/vanilla";

interface PaletteState {
  open: boolean;
  setOpen: (open: boolean) => void;
}

export const commandPaletteStore = createStore<PaletteState>((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
