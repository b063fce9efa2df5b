// Stand-ins for the system-wide shortcuts and the contact draft, which the core's registry holds
// as placeholders (any JSON value): the page reads them in these shapes until the desktop
// shortcut and contact records are declared in the core.

export type GlobalShortcutFailure = "invalid" | "unavailable" | "unsupported";

export interface GlobalShortcutStatus {
  actionId: string;
  accelerator: string;
  failure: GlobalShortcutFailure | null;
}

// Hand-written until the desktop shortcut records land in the core.
export interface GlobalShortcutsDto {
  supported: boolean;
  entries: GlobalShortcutStatus[];
}

export type ContactKind = "feedback" | "problem" | "crash" | "security";

// Hand-written until the contact records land in the core.
export interface ContactRequest {
  kind: ContactKind;
  errorCode: string | null;
  includeDetails: boolean;
}

// Hand-written until the contact records land in the core.
export interface ContactDraft {
  address: string;
  subject: string;
  body: string;
}
