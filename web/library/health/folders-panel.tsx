// The Folders tab: one card per music folder with its state, its counts and its last scan.
import { FolderX } from "lucide-react";
import { memo } from "react";

import { formatLongDuration, formatNumber, formatRelativeTime } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { cn } from "../../ui/cn";
import { EmptyState } from "../../ui/empty-state";
import { HealthBadge } from "./health-badge";
import { HealthPanel } from "./health-row";
import type { RootHealthDto, ScanRunDto } from "../../ipc/generated/wire-types";

function BigNumber({ label, value, warn }: { label: string; value: number; warn?: boolean }) {
  return (
    <div className="flex flex-col">
      <span className={cn("font-display text-2xl font-semibold tabular-nums", warn && value > 0 && "text-warning")}>{formatNumber(value)}</span>
      <span className="text-xs text-muted-foreground">{label}</span>
    </div>
  );
}

function ScanLog({ scan, at }: { scan: ScanRunDto; at: number }) {
  const t = useTranslator("screens.library_health.folders");
  const numbers: [string, string][] = [
    ["files_seen", formatNumber(scan.filesSeen)],
    ["files_read", formatNumber(scan.filesRead)],
    ["files_saved", formatNumber(scan.filesSaved)],
    ["files_missing", formatNumber(scan.filesMissing)],
    ["scan_issues", formatNumber(scan.issues)],
    ["duration", formatLongDuration(scan.durationMs)],
  ];
  return (
    <>
      <p className="text-sm">{t("last_scan", { when: formatRelativeTime(at) })}</p>
      <dl className="grid grid-cols-3 gap-2 sm:grid-cols-6">
        {numbers.map(([key, value]) => (
          <div key={key} className="flex flex-col">
            <dt className="text-xs text-muted-foreground">{t(key)}</dt>
            <dd className="text-sm font-medium tabular-nums">{value}</dd>
          </div>
        ))}
      </dl>
      {!scan.complete && (
        <div>
          <HealthBadge tone="warning">{t("incomplete")}</HealthBadge>
        </div>
      )}
    </>
  );
}

function RootCard({ root }: { root: RootHealthDto }) {
  const t = useTranslator("screens.library_health.folders");
  const online = root.status === "ok";
  return (
    <li data-zuno-part="root" data-status={root.status} className="flex flex-col gap-3 rounded-lg border border-border bg-card p-4 text-card-foreground">
      <div className="flex flex-wrap items-center gap-2">
        <span dir="ltr" title={root.path} className="min-w-0 flex-1 truncate font-mono text-sm">
          {root.path}
        </span>
        {!root.enabled && <HealthBadge tone="secondary">{t("disabled")}</HealthBadge>}
        <HealthBadge tone={online ? "success" : "destructive"}>{online ? t("status_ok") : t("status_offline")}</HealthBadge>
      </div>
      <div className="flex gap-8">
        <BigNumber label={t("tracks")} value={root.tracks} />
        <BigNumber label={t("missing")} value={root.missing} warn />
        <BigNumber label={t("issues")} value={root.issues} warn />
      </div>
      <div data-zuno-part="scan-log" data-state={root.lastScan === null ? "never" : root.lastScan.complete ? "complete" : "incomplete"} className="flex flex-col gap-2 border-t border-border pt-3">
        <h3 className="text-sm font-medium">{t("scan_log")}</h3>
        {root.lastScan !== null && root.lastScanAt !== null ? <ScanLog scan={root.lastScan} at={root.lastScanAt} /> : <p className="text-sm text-muted-foreground">{t("never_scanned")}</p>}
      </div>
    </li>
  );
}

// Drawn again only for another report, not for a change of tab.
export const FoldersPanel = memo(function FoldersPanel({ roots }: { roots: readonly RootHealthDto[] }) {
  const t = useTranslator("screens.library_health.folders");
  return (
    <HealthPanel tab="folders" description={t("description")}>
      {roots.length === 0 ? (
        <EmptyState icon={<FolderX className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
      ) : (
        <ul aria-label={t("list_label")} className="flex flex-col gap-3">
          {roots.map((root) => (
            <RootCard key={root.id} root={root} />
          ))}
        </ul>
      )}
    </HealthPanel>
  );
});
