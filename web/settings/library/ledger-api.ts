// The library ledger's commands: its counts, an export through the core's save dialog, and the
// backups folder in the system file manager.
import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { LedgerExportFilter, LedgerExportFormat, LedgerInfoDto } from "../../ipc/wire-library";

export const ledgerApi = {
  info: () => callCommand<LedgerInfoDto>(core.getLedgerInfo()),
  /** True when a file was written, false when the user cancelled the save dialog. */
  export: (format: LedgerExportFormat, filter: LedgerExportFilter) => callCommand<boolean>(core.exportLedger(format, filter)),
  openBackupsDir: () => callCommand<void>(core.openLedgerBackupsDir()),
};
