// The window's layout mode, the system-wide shortcuts, and the crash report and contact drafts.
import type { SettingsGroup } from "./wire-types";

export type LayoutMode = "full" | "miniBar" | "miniSquare" | "miniStrip" | "miniVisualizer";

export interface LayoutStateDto {
  mode: LayoutMode;
  lastMini: LayoutMode;
}

export type GlobalShortcutFailure = "invalid" | "unavailable" | "unsupported";

export interface GlobalShortcutStatus {
  actionId: string;
  accelerator: string;
  failure: GlobalShortcutFailure | null;
}

export interface GlobalShortcutsDto {
  supported: boolean;
  entries: GlobalShortcutStatus[];
}

export interface CrashReportDto {
  version: string;
  timestamp: string;
  message: string;
  location: string;
  thread: string;
  backtrace: string;
  diagnostics: string;
}

export type ContactKind = "feedback" | "problem" | "crash" | "security";

export interface ContactRequest {
  kind: ContactKind;
  errorCode: string | null;
  includeDetails: boolean;
}

export interface ContactDraft {
  address: string;
  subject: string;
  body: string;
}

/** One settings group replaced whole. */
export interface SettingsUpdate {
  group: SettingsGroup;
  value: Record<string, unknown>;
}
