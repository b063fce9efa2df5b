// The contact and crash commands, each through `callCommand`.
import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { ContactDraft, ContactRequest, CrashReportDto } from "../../ipc/wire-app";
import type { UserCssSnapshot } from "../../ipc/wire-types";

export const contactApi = {
  draft: (request: ContactRequest) => callCommand<ContactDraft>(core.contactDraft(request)),
  openMail: (request: ContactRequest) => callCommand<void>(core.contactOpenMail(request)),
  /** True when a file was saved, false when the user cancelled the save dialog. */
  exportDiagnostics: () => callCommand<boolean>(core.exportDiagnostics()),
  crashReport: () => callCommand<CrashReportDto | null>(core.crashReportGet()),
  dismissCrashReport: () => callCommand<void>(core.crashReportDismiss()),
  enterSafeMode: () => callCommand<void>(core.safeModeEnter()),
  userCss: () => callCommand<UserCssSnapshot>(core.userCssGet()),
};
