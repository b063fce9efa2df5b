// The backup commands: the weekly backups' state, a backup saved through the core's save dialog,
// and the two-step restore (a file opened and kept waiting under a token, then restored or
// forgotten). The file is read, checked and applied by the core; the page sends only the token
// and the choice.
import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { RestoreChoiceDto } from "../../ipc/generated/wire-types";

export const backupApi = {
  info: () => callCommand(core.getBackupInfo()),
  /** True when a file was written, false when the user cancelled the save dialog. */
  export: (includeHistory: boolean) => callCommand(core.exportBackup(includeHistory)),
  /** The preview of the picked file, or null when the user cancelled the open dialog. */
  open: () => callCommand(core.backupOpen()),
  restore: (token: number, choice: RestoreChoiceDto) => callCommand(core.backupRestore(token, choice)),
  discard: () => callCommand(core.backupDiscard()),
};
