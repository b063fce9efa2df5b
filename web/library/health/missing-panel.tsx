// The Missing tab: files the library knows that are not where they were, each with "Locate…"
// and "Forget", and one button that forgets every listed row.
import { FileCheck2 } from "lucide-react";
import { memo, useCallback, useRef } from "react";

import { formatRelativeTime } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { EmptyState } from "../../ui/empty-state";
import { titleWithArtist } from "./health-rules";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import { RowButton } from "./row-button";
import { useMissingActions } from "./missing-actions";
import type { MissingListDto } from "../../ipc/generated/wire-types";

// A press while a command runs is ignored, but the button stays clickable: it is only marked.
const busyProps = (busy: boolean) => ({ "aria-disabled": busy || undefined, "data-busy": busy || undefined });

// Drawn again only for another report, not for a change of tab.
export const MissingPanel = memo(function MissingPanel({ missing }: { missing: MissingListDto }) {
  const t = useTranslator("screens.library_health.missing");
  const panel = useRef<HTMLDivElement>(null);
  const focusPanel = useCallback(() => panel.current?.closest<HTMLElement>('[role="tabpanel"]')?.focus(), []);
  const { forgetting, relinking, forget, locate } = useMissingActions(focusPanel);
  const rows = missing.rows;
  return (
    <HealthPanel tab="missing" description={t("description")} panelRef={panel}>
      {missing.total === 0 ? (
        <EmptyState icon={<FileCheck2 className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
      ) : (
        <>
          <ShowingNote shown={rows.length} total={missing.total} />
          {rows.length < missing.total && <p className="text-xs text-muted-foreground">{t("rest_note")}</p>}
          <div>
            <Button variant="outline" {...busyProps(forgetting)} onClick={() => forget(rows.map((row) => row.id))}>
              {t("forget_all", { count: rows.length })}
            </Button>
          </div>
          <ul aria-label={t("list_label")} className="flex flex-col gap-2">
            {rows.map((row) => {
              const title = titleWithArtist(row.title, row.artist, t("unknown_title"));
              return (
                <HealthRow
                  key={row.id}
                  title={title}
                  path={row.path}
                  details={<span>{t("since", { when: formatRelativeTime(row.missingSince) })}</span>}
                  actions={
                    <>
                      <RowButton look="outline" aria-label={t("locate_label", { title })} {...busyProps(relinking)} onClick={() => locate(row.id)}>
                        {t("locate")}
                      </RowButton>
                      <RowButton look="ghost" aria-label={t("forget_label", { title })} {...busyProps(forgetting)} onClick={() => forget([row.id])}>
                        {t("forget")}
                      </RowButton>
                    </>
                  }
                />
              );
            })}
          </ul>
        </>
      )}
    </HealthPanel>
  );
});
