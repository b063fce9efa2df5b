// The Duplicates tab: groups of copies of one song, each copy with its length and size and a
// button that plays that copy alone. Files are never deleted here. A report holds hundreds of
// groups: only those in view of the screen's scroll box (and a margin around them) are drawn.
import { useVirtualizer } from "@tanstack/react-virtual";
import { Copy, Play } from "lucide-react";
import { memo, useRef } from "react";

import { formatBytes, formatDuration } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { playerStore } from "../../ipc/player-store";
import { EmptyState } from "../../ui/empty-state";
import { useScrollParent } from "../../ui/use-scroll-parent";
import { HealthBadge } from "./health-badge";
import { groupKey, titleWithArtist, unlistedCopies } from "./health-rules";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import { RowButton } from "./row-button";
import type { DuplicateGroupDto, DuplicateListDto } from "../../ipc/generated/wire-types";

const groupGap = 12;
// Groups drawn past each edge of the view, so a quick scroll meets drawn groups.
const overscanGroups = 4;

// A group's height before it is measured: the kind line, a 64 px line a copy, the "more" line.
function estimatedGroupHeight(group: DuplicateGroupDto): number {
  return 58 + group.members.length * 64 + (unlistedCopies(group) > 0 ? 24 : 0);
}

interface PlacedGroup {
  group: DuplicateGroupDto;
  index: number;
  count: number;
  top: number;
  measure: (element: HTMLElement | null) => void;
}

function DuplicateGroup({ group, index, count, top, measure }: PlacedGroup) {
  const t = useTranslator("screens.library_health.duplicates");
  const kind = t(`kind_${group.kind}`);
  const hidden = unlistedCopies(group);
  return (
    <li
      ref={measure}
      data-index={index}
      aria-posinset={index + 1}
      aria-setsize={count}
      data-zuno-part="group"
      data-zuno-kind={group.kind}
      className="absolute inset-x-0 top-0 flex flex-col gap-2 rounded-lg border border-border p-3"
      style={{ transform: `translateY(${top}px)` }}
    >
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

function DuplicateGroupList({ rows, label }: { rows: readonly DuplicateGroupDto[]; label: string }) {
  const list = useRef<HTMLUListElement>(null);
  const { scroller, margin } = useScrollParent(list);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => estimatedGroupHeight(rows[index]!),
    getItemKey: (index) => groupKey(rows[index]!.members),
    overscan: overscanGroups,
    scrollMargin: margin,
    gap: groupGap,
  });
  return (
    <ul ref={list} aria-label={label} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <DuplicateGroup key={item.key} group={rows[item.index]!} index={item.index} count={rows.length} top={item.start - margin} measure={virtualizer.measureElement} />
      ))}
    </ul>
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
          <DuplicateGroupList rows={duplicates.rows} label={t("list_label")} />
        </>
      )}
    </HealthPanel>
  );
});
