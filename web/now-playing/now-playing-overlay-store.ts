// Whether the now-playing view is shown and whether it wants the window fullscreen. Kept in
// memory only: every start begins closed.
import { createStore } from "zustand/vanilla";

export interface NowPlayingOverlayFields {
  open: boolean;
  fullscreen: boolean;
}

interface NowPlayingOverlayState extends NowPlayingOverlayFields {
  show: () => void;
  /** Closes the view and drops fullscreen. */
  hide: () => void;
  /** Opens or closes the view; fullscreen is off either way. */
  toggle: () => void;
  /** Flips fullscreen, only while the view is open. */
  toggleFullscreen: () => void;
  setFullscreen: (fullscreen: boolean) => void;
}

export function createNowPlayingOverlayStore() {
  return createStore<NowPlayingOverlayState>()((set, get) => ({
    open: false,
    fullscreen: false,
    show: () => set({ open: true }),
    hide: () => set({ open: false, fullscreen: false }),
    toggle: () => set({ open: !get().open, fullscreen: false }),
    toggleFullscreen: () => {
      if (get().open) set({ fullscreen: !get().fullscreen });
    },
    setFullscreen: (fullscreen) => set({ fullscreen }),
  }));
}

export const nowPlayingOverlayStore = createNowPlayingOverlayStore();
