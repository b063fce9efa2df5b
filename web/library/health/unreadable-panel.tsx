// The Unreadable tab: files in the music folders that could not be turned into tracks, by path.
import { FileWarning } from "lucide-react";
import { memo } from "react";

import { formatRelativeTime } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { EmptyState } from "../../ui/empty-state";
import { HealthBadge } from "./health-badge";
import { fileNameOf } from "./health-rules";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import type { ScanIssueListDto } from "../../ipc/generated/wire-types";

// Drawn again only for another report, not for a change of tab.
export const UnreadablePanel = memo(function UnreadablePanel({ issues }: { issues: ScanIssueListDto }) {
  const t = useTranslator("screens.library_health.unreadable");
  return (
    <HealthPanel tab="unreadable" description={t("description")}>
      {issues.total === 0 ? (
        <EmptyState icon={<FileWarning className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
      ) : (
        <>
          <ShowingNote shown={issues.rows.length} total={issues.total} />
          <ul aria-label={t("list_label")} className="flex flex-col gap-2">
            {issues.rows.map((issue) => (
              <HealthRow
                key={issue.path}
                title={fileNameOf(issue.path)}
                path={issue.path}
                details={
                  <>
                    <HealthBadge tone="warning">{t(`reason_${issue.reason}`)}</HealthBadge>
                    <span>{t("found", { when: formatRelativeTime(issue.detectedAt) })}</span>
                  </>
                }
              />
            ))}
          </ul>
        </>
      )}
    </HealthPanel>
  );
});
