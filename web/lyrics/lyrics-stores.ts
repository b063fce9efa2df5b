// The lyrics views' in-memory stores: whether the fullscreen lyrics view is open, and which
// track the lyrics editor and the online lyrics dialog are open for.
import { createStore } from "zustand/vanilla";

interface KaraokeState {
  open: boolean;
  show: () => void;
  hide: () => void;
  toggle: () => void;
}

export const KaraokeStore = createStore<KaraokeState>((set) => ({
  open: false,
  show: () => set({ open: true }),
  hide: () => set({ open: false }),
  toggle: () => set((state) => ({ open: !state.open })),
}));

/** A dialog opened for one track: the track's id, or null while closed. */
interface TrackDialogState {
  trackId: number | null;
  openFor: (trackId: number) => void;
  close: () => void;
}

const trackDialogStore = () =>
  createStore<TrackDialogState>((set) => ({
    trackId: null,
    openFor: (trackId) => set({ trackId }),
    close: () => set({ trackId: null }),
  }));

/** @public The lyrics editor's host opens while a track is set. */
export const LyricsEditorStore = trackDialogStore();
/** @public The online lyrics dialog's host opens while a track is set. */
export const OnlineLyricsStore = trackDialogStore();
