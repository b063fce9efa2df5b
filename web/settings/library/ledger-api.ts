// The library ledger's commands: its counts, an export through the core's save dialog, and the
// backups folder in the system file manager.
import { callCommand } from "../../ipc/call-command";
import { commandBindings as core } from "../../ipc/generated/command-bindings";
import type { LedgerExportFilter, LedgerExportFormat } from "../../ipc/generated/wire-types";

export const ledgerApi = {
  info: () => callCommand(core.getLedgerInfo()),
  /** True when a file was written, false when the user cancelled the save dialog. */
  export: (format: LedgerExportFormat, filter: LedgerExportFilter) => callCommand(core.exportLedger(format, filter)),
  openBackupsDir: () => callCommand(core.openLedgerBackupsDir()),
};
