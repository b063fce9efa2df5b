// The pieces every health panel shares: the panel frame with its description, the "Showing n of
// m" note, and a list row of a title, its path (always left-to-right plain text, never a link),
// an optional line of details and optional actions.
import type { ReactNode, Ref } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { TabsContent } from "../../ui/tabs";

export function HealthPanel({ tab, description, children, panelRef }: { tab: string; description: string; children: ReactNode; panelRef?: Ref<HTMLDivElement> }) {
  return (
    // Drawn ahead and kept while another tab shows, so a tab switch only shows the panel.
    <TabsContent value={tab} keepMounted className="pb-6">
      <div ref={panelRef} data-zuno-part={tab} className="flex flex-col gap-3">
        <p className="max-w-[48rem] text-sm text-muted-foreground">{description}</p>
        {children}
      </div>
    </TabsContent>
  );
}

export function ShowingNote({ shown, total }: { shown: number; total: number }) {
  const t = useTranslator("screens.library_health");
  if (shown >= total) return null;
  return (
    <p data-zuno-part="shown-note" className="text-xs text-muted-foreground">
      {t("showing", { shown: formatNumber(shown), total: formatNumber(total) })}
    </p>
  );
}

export function HealthRow({ title, path, details, actions }: { title: string; path: string; details?: ReactNode; actions?: ReactNode }) {
  return (
    // Rows off screen are neither laid out nor painted until scrolled to.
    <li data-zuno-part="row" className="flex items-center gap-3 rounded-md border border-border bg-card px-3 py-2 text-card-foreground [contain-intrinsic-size:auto_3.5rem] [content-visibility:auto]">
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span title={title} className="truncate font-medium">
          {title}
        </span>
        <span dir="ltr" title={path} className="truncate text-left font-mono text-xs text-muted-foreground">
          {path}
        </span>
        {details !== undefined && <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">{details}</div>}
      </div>
      {actions !== undefined && <div className="flex shrink-0 items-center gap-1">{actions}</div>}
    </li>
  );
}
