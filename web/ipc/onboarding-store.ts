// Whether the first-run wizard is open, and whether it was asked for again from the settings.
import { createStore } from "zustand/vanilla";

interface OnboardingState {
  active: boolean;
  rerun: boolean;
  open: () => void;
  rerunSetup: () => void;
  close: () => void;
}

export const onboardingStore = createStore<OnboardingState>((set) => ({
  active: false,
  rerun: false,
  open: () => set({ active: true }),
  rerunSetup: () => set({ active: true, rerun: true }),
  close: () => set({ active: false, rerun: false }),
}));
