// The Duplicates tab: groups of copies of one song, each copy with its length and size and a
// button that plays that copy alone. Files are never deleted here.
import { Copy, Play } from "lucide-react";
import { memo } from "react";

import { formatBytes, formatDuration } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { playerStore } from "../../ipc/player-store";
import { EmptyState } from "../../ui/empty-state";
import { HealthBadge } from "./health-badge";
import { groupKey, titleWithArtist, unlistedCopies } from "./health-rules";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import { RowButton } from "./row-button";
import type { DuplicateGroupDto, DuplicateListDto } from "../../ipc/generated/wire-types";

function DuplicateGroup({ group }: { group: DuplicateGroupDto }) {
  const t = useTranslator("screens.library_health.duplicates");
  const kind = t(`kind_${group.kind}`);
  const hidden = unlistedCopies(group);
  return (
    // Groups off screen are neither laid out nor painted until scrolled to: a list holds hundreds.
    <li data-zuno-part="group" data-zuno-kind={group.kind} className="flex flex-col gap-2 rounded-lg border border-border p-3 [contain-intrinsic-size:auto_22rem] [content-visibility:auto]">
      <div className="flex flex-wrap items-center gap-2">
        <HealthBadge tone={group.kind === "sameFile" ? "info" : "secondary"}>
          {kind}
        </HealthBadge>
        <span className="text-xs text-muted-foreground">{t("copies", { count: group.total })}</span>
      </div>
      <ul aria-label={t("group_label", { kind, count: group.total })} className="flex flex-col gap-2">
        {group.members.map((member) => {
          const title = titleWithArtist(member.title, member.artist, t("unknown_title"));
          return (
            <HealthRow
              key={member.id}
              title={title}
              path={member.path}
              details={
                <span>
                  {formatDuration(member.durationMs)} · {formatBytes(member.sizeBytes)}
                </span>
              }
              actions={
                <RowButton look="outline" aria-label={t("play_label", { title, path: member.path })} onClick={() => void playerStore.getState().playTrack(member.id)}>
                  <Play className="size-3.5" aria-hidden />
                  {t("play")}
                </RowButton>
              }
            />
          );
        })}
      </ul>
      {hidden > 0 && (
        <p className="text-xs text-muted-foreground">
          {t("more", { count: hidden })}
        </p>
      )}
    </li>
  );
}

// Drawn again only for another report, not for a change of tab.
export const DuplicatesPanel = memo(function DuplicatesPanel({ duplicates }: { duplicates: DuplicateListDto }) {
  const t = useTranslator("screens.library_health.duplicates");
  return (
    <HealthPanel tab="duplicates" description={t("description")}>
      {duplicates.total === 0 ? (
        <EmptyState icon={<Copy className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
      ) : (
        <>
          <div>
            <HealthBadge tone="warning">
              {t("extra", { count: duplicates.extraFiles })}
            </HealthBadge>
          </div>
          <ShowingNote shown={duplicates.rows.length} total={duplicates.total} />
          <ul aria-label={t("list_label")} className="flex flex-col gap-3">
            {duplicates.rows.map((group) => (
              <DuplicateGroup key={groupKey(group.members)} group={group} />
            ))}
          </ul>
        </>
      )}
    </HealthPanel>
  );
});
