// The contact and crash commands, each through `callCommand`.
import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { ContactDraft, ContactRequest } from "../../ipc/generated/wire-types";

export const contactApi = {
  draft: (request: ContactRequest): Promise<ContactDraft> => callCommand(core.contactDraft(request)),
  openMail: (request: ContactRequest) => callCommand(core.contactOpenMail(request)),
  /** True when a file was saved, false when the user cancelled the save dialog. */
  exportDiagnostics: () => callCommand(core.exportDiagnostics()),
  crashReport: () => callCommand(core.crashReportGet()),
  dismissCrashReport: () => callCommand(core.crashReportDismiss()),
  enterSafeMode: () => callCommand(core.safeModeEnter()),
};
