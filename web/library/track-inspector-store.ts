// Which track the side panel's info tab shows: one the user picked, or (none) the playing one.
// `requests` counts the asks, so asking again for the track already shown still brings the
// panel up. In memory only.
import { createStore } from "zustand/vanilla";

interface TrackInspectorState {
  trackId: number | null;
  requests: number;
  inspect: (trackId: number) => void;
  followPlaying: () => void;
}

export const trackInspectorStore = createStore<TrackInspectorState>((set) => ({
  trackId: null,
  requests: 0,
  inspect: (trackId) => set((state) => ({ trackId, requests: state.requests + 1 })),
  followPlaying: () => set({ trackId: null }),
}));
