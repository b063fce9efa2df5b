// The open request of the label picker: what it labels, how many items, and how to resolve their
// ids. The picker's host shows it while a request is set. In memory only.
import { createStore } from "zustand/vanilla";

export type LabelTarget = "track" | "album";

export interface LabelPickerRequest {
  target: LabelTarget;
  count: number;
  resolve: () => Promise<number[]>;
}

interface LabelPickerState {
  request: LabelPickerRequest | null;
  open: (request: LabelPickerRequest) => void;
  close: () => void;
}

export const labelPickerStore = createStore<LabelPickerState>((set) => ({
  request: null,
  open: (request) => set({ request }),
  close: () => set({ request: null }),
}));
