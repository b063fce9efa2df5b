import type { LedgerInfoDto } from "../../ipc/generated/wire-types";
// When the ledger's export buttons can be used: not while an export runs, and only once the
// counts have loaded with at least one entry (an empty ledger has nothing to write).

export const ledgerFormats = ["csv", "json", "m3u8", "txt"] as const;
export const ledgerFilters = ["all", "present", "missing"] as const;

export function canExportLedger(info: Pick<LedgerInfoDto, "total"> | undefined, exportRunning: boolean): boolean {
  return !exportRunning && info !== undefined && info.total > 0;
}
