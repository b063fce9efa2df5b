// The scan's progress at the foot of the sidebar while the library is being scanned: a spinner
// with the text as tooltip when collapsed; the text and a thin bar when expanded, the bar
// pulsing at full width while the total is not known.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { Spinner } from "../../ui/spinner";
import { Tooltip } from "../../ui/tooltip";
import { scanPercent } from "./scan-percent";

export function ScanProgressChip({ collapsed }: { collapsed: boolean }) {
  const t = useTranslator("components.app_shell.scan");
  const scanning = useStore(libraryScanStore, (state) => state.isScanning);
  const progress = useStore(libraryScanStore, (state) => state.scanProgress);
  if (!scanning) return null;
  const percent = scanPercent(progress);
  const text = percent === undefined ? t("scanning") : t("scanning_percent", { percent });

  if (collapsed) {
    return (
      <Tooltip content={text} side="right">
        <div data-zuno="scan-progress-chip" role="status" aria-label={text} tabIndex={0} className="flex justify-center py-2 text-muted-foreground">
          <Spinner />
        </div>
      </Tooltip>
    );
  }
  return (
    <div data-zuno="scan-progress-chip" role="status" className="flex flex-col gap-1.5 rounded-md bg-sidebar-accent/50 px-3 py-2 text-xs text-muted-foreground">
      <div className="flex items-center gap-2">
        <Spinner size={14} />
        <span data-zuno-part="label" className="truncate">
          {text}
        </span>
      </div>
      <div className="h-1 overflow-hidden rounded-full bg-muted">
        <div
          data-zuno-part="bar"
          className={percent === undefined ? "h-full w-full animate-pulse bg-primary/60" : "h-full bg-primary transition-[width] duration-(--duration)"}
          style={percent === undefined ? undefined : { width: `${percent}%` }}
        />
      </div>
    </div>
  );
}
