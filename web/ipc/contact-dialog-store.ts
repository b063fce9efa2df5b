// What the contact dialog is open for: a kind and, for a problem, the code it is about. A code
// that is not well-formed never reaches the dialog; changing the kind drops the code.
import { createStore } from "zustand/vanilla";

import { isWellFormedCode } from "./ipc-error";
import type { ContactKind } from "./generated/wire-types";

export type { ContactKind };

export interface ContactTarget {
  kind: ContactKind;
  errorCode: string | null;
}

interface ContactDialogState {
  target: ContactTarget | null;
  open: (target: ContactTarget) => void;
  setKind: (kind: ContactKind) => void;
  close: () => void;
}

export const contactDialogStore = createStore<ContactDialogState>((set) => ({
  target: null,
  open: ({ kind, errorCode }) => set({ target: { kind, errorCode: isWellFormedCode(errorCode) ? errorCode : null } }),
  setKind: (kind) => set({ target: { kind, errorCode: null } }),
  close: () => set({ target: null }),
}));

export function openContactDialog(target: ContactTarget): void {
  contactDialogStore.getState().open(target);
}
