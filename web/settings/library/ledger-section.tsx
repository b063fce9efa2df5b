// Library ledger: its three counts, the last automatic snapshot, what to include in an export
// (a choice of this section only, not saved), the four export formats and the backups folder.
// Exports go through the core's save dialog: a cancelled one shows nothing.
import { useQuery } from "@tanstack/react-query";
import { FolderOpen } from "lucide-react";
import { useState } from "react";

import { formatDate, formatNumber, noValue } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { uiLog } from "../../ipc/ui-log";
import { Button } from "../../ui/button";
import { error as errorToast, success } from "../../ui/toast-store";
import { SettingsSection } from "../settings-section";
import { ledgerApi } from "./ledger-api";
import { canExportLedger, ledgerFilters, ledgerFormats } from "./ledger-export-state";
import { ledgerInfoOptions } from "./ledger-query";
import type { LedgerExportFilter, LedgerExportFormat, LedgerInfoDto } from "../../ipc/generated/wire-types";

const prefix = "components.library_settings.ledger";

const counts = ["total", "present", "missing"] as const;

function LedgerCounts({ info }: { info: LedgerInfoDto | undefined }) {
  const t = useTranslator(prefix);
  return (
    <div role="group" aria-label={t("counts_label")} className="grid grid-cols-3 gap-3 py-3">
      {counts.map((count) => (
        <div key={count} className="flex flex-col gap-1 rounded-lg border border-border bg-card p-3 text-card-foreground">
          <span className="text-xs text-muted-foreground">{t(count)}</span>
          <span className="font-display text-2xl font-semibold tabular-nums">{info === undefined ? noValue : formatNumber(info[count])}</span>
        </div>
      ))}
    </div>
  );
}

function LastSnapshot({ info }: { info: LedgerInfoDto }) {
  const t = useTranslator(prefix);
  const text =
    info.lastSnapshotAtMs === null
      ? t("no_snapshot")
      : t("last_snapshot", { count: info.snapshotCount, date: formatDate(info.lastSnapshotAtMs, "medium") });
  return <p className="py-3 text-sm text-muted-foreground">{text}</p>;
}

export function LedgerSection() {
  const t = useTranslator(prefix);
  const info = useQuery(ledgerInfoOptions()).data;
  const [filter, setFilter] = useState<LedgerExportFilter>("all");
  const [running, setRunning] = useState<LedgerExportFormat | null>(null);
  const [opening, setOpening] = useState(false);
  const usable = canExportLedger(info, running !== null);

  const exportAs = async (format: LedgerExportFormat) => {
    setRunning(format);
    try {
      if (await ledgerApi.export(format, filter)) success(t("export_done"));
    } catch (failure) {
      uiLog.warn("Exporting the library ledger failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.export_failed` }));
    } finally {
      setRunning(null);
    }
  };

  const openBackups = async () => {
    setOpening(true);
    try {
      await ledgerApi.openBackupsDir();
    } catch (failure) {
      uiLog.warn("Opening the backups folder failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.open_failed` }));
    } finally {
      setOpening(false);
    }
  };

  return (
    <SettingsSection id="ledger">
      <LedgerCounts info={info} />
      {info !== undefined && <LastSnapshot info={info} />}
      <div className="flex flex-col gap-3 py-3">
        <div role="group" aria-label={t("filter_label")} className="flex flex-wrap items-center gap-2">
          <span aria-hidden="true" className="text-sm font-medium">
            {t("filter_label")}
          </span>
          {ledgerFilters.map((choice) => (
            <Button
              key={choice}
              size="sm"
              variant={filter === choice ? "secondary" : "ghost"}
              aria-pressed={filter === choice}
              onClick={() => setFilter(choice)}
            >
              {t(`filter_${choice}`)}
            </Button>
          ))}
        </div>
        <div className="flex flex-wrap gap-2">
          {ledgerFormats.map((format) => (
            <Button key={format} variant="outline" disabled={!usable} isLoading={running === format} onClick={() => void exportAs(format)}>
              {t(`format_${format}`)}
            </Button>
          ))}
          <Button variant="ghost" icon={<FolderOpen size={16} aria-hidden="true" />} disabled={opening} isLoading={opening} onClick={() => void openBackups()}>
            {t("open_folder")}
          </Button>
        </div>
        <p className="text-xs text-muted-foreground">{t("m3u8_note")}</p>
      </div>
    </SettingsSection>
  );
}
