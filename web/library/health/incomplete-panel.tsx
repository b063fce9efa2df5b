// The Incomplete tags tab: how many tracks lack each tag, and the tracks with what they lack.
import { Tags } from "lucide-react";
import { memo } from "react";

import { useTranslator } from "../../i18n/translate";
import { EmptyState } from "../../ui/empty-state";
import { HealthBadge } from "./health-badge";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import type { IncompleteListDto } from "../../ipc/generated/wire-types";

const flags = [
  ["noTitle", "no_title"],
  ["noArtist", "no_artist"],
  ["noAlbum", "no_album"],
] as const;

// Drawn again only for another report, not for a change of tab.
export const IncompletePanel = memo(function IncompletePanel({ incomplete }: { incomplete: IncompleteListDto }) {
  const t = useTranslator("screens.library_health.incomplete");
  return (
    <HealthPanel tab="incomplete" description={t("description")}>
      {incomplete.total === 0 ? (
        <EmptyState icon={<Tags className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
      ) : (
        <>
          <ul aria-label={t("summary_label")} className="flex flex-wrap gap-2">
            {flags.map(([flag, key]) => (
              <li key={flag}>
                <HealthBadge tone="secondary">{t(`${key}_count`, { count: incomplete[flag] })}</HealthBadge>
              </li>
            ))}
          </ul>
          <ShowingNote shown={incomplete.rows.length} total={incomplete.total} />
          <ul aria-label={t("list_label")} className="flex flex-col gap-2">
            {incomplete.rows.map((row) => (
              <HealthRow
                key={row.id}
                title={row.title.trim() === "" ? t("untitled") : row.title}
                path={row.path}
                details={flags
                  .filter(([flag]) => row[flag])
                  .map(([flag, key]) => (
                    <HealthBadge key={flag} tone="warning">
                      {t(key)}
                    </HealthBadge>
                  ))}
              />
            ))}
          </ul>
        </>
      )}
    </HealthPanel>
  );
});
