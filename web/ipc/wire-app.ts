// Stand-ins for the system-wide shortcuts, which the core's registry holds as placeholders (any
// JSON value): the page reads them in these shapes until the desktop shortcut records are
// declared in the core.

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
