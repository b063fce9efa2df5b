// The open request of the metadata dialog: how many tracks, and how to resolve their ids. The
// dialog's host shows the dialog while a request is set. In memory only.
import { createStore } from "zustand/vanilla";

export interface MetadataRequest {
  count: number;
  resolve: () => Promise<number[]>;
}

interface MetadataRequestState {
  request: MetadataRequest | null;
  open: (request: MetadataRequest) => void;
  close: () => void;
}

export const metadataRequestStore = createStore<MetadataRequestState>((set) => ({
  request: null,
  open: (request) => set({ request }),
  close: () => set({ request: null }),
}));
