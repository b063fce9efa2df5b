// The one critical error on screen: the first one wins until it is dismissed.
import { createStore } from "zustand/vanilla";

export interface BlockingError {
  message: string;
  error: unknown;
}

interface BlockingErrorState {
  current: BlockingError | null;
  show: (entry: BlockingError) => void;
  dismiss: () => void;
}

export const blockingErrorStore = createStore<BlockingErrorState>((set, get) => ({
  current: null,
  show: (entry) => {
    if (get().current === null) set({ current: entry });
  },
  dismiss: () => set({ current: null }),
}));
