// The Duplicates tab: groups of copies of one song, each copy with its length and size and a
// button that plays that copy alone. Files are never deleted here. A report holds hundreds of
// groups: only those in view of the screen's scroll box (and a margin around them) are drawn.
import { measureElement, useVirtualizer } from "@tanstack/react-virtual";
import { Copy, Play } from "lucide-react";
import { memo, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";

import { formatBytes, formatDuration } from "../../i18n/formatters";
import { useTranslator, type Translate } from "../../i18n/translate";
import { playerStore } from "../../ipc/player-store";
import { EmptyState } from "../../ui/empty-state";
import { useScrollParent } from "../../ui/use-scroll-parent";
import { HealthBadge } from "./health-badge";
import { groupKey, titleWithArtist, unlistedCopies } from "./health-rules";
import { HealthPanel, HealthRow, ShowingNote } from "./health-row";
import { RowButton } from "./row-button";
import type { DuplicateGroupDto, DuplicateListDto } from "../../ipc/generated/wire-types";

const duplicatesPrefix = "screens.library_health.duplicates";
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
  texts: GroupTexts;
}

// The lookup and the texts every group shows alike, made once for the list rather than per group.
interface GroupTexts {
  t: Translate;
  play: string;
  unknownTitle: string;
}

// A group's place in the list: its element moves, what it holds is drawn once per group.
function DuplicateGroup({ group, index, count, top, measure, texts }: PlacedGroup) {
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
      <DuplicateGroupCopies group={group} texts={texts} />
    </li>
  );
}

const DuplicateGroupCopies = memo(function DuplicateGroupCopies({ group, texts }: { group: DuplicateGroupDto; texts: GroupTexts }) {
  const { t } = texts;
  const kind = t(`kind_${group.kind}`);
  const hidden = unlistedCopies(group);
  return (
    <>
      <div className="flex flex-wrap items-center gap-2">
        <HealthBadge tone={group.kind === "sameFile" ? "info" : "secondary"}>
          {kind}
        </HealthBadge>
        <span className="text-xs text-muted-foreground">{t("copies", { count: group.total })}</span>
      </div>
      <ul aria-label={t("group_label", { kind, count: group.total })} className="flex flex-col gap-2">
        {group.members.map((member) => {
          const title = titleWithArtist(member.title, member.artist, texts.unknownTitle);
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
                  {texts.play}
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
    </>
  );
});

/**
 * What the list keeps of its last showing for the next, held by the screen across tab changes:
 * the rows it was measured for, where the list started in the scroll box, and each group's
 * measured height by key.
 */
export interface DuplicateListMemory {
  rows: readonly DuplicateGroupDto[] | null;
  margin: number;
  heights: Map<string, number>;
}

export const emptyDuplicateListMemory = (): DuplicateListMemory => ({ rows: null, margin: 0, heights: new Map() });

interface GroupListProps {
  rows: readonly DuplicateGroupDto[];
  label: string;
  /** The screen's scroll box, there before the list is. */
  scrollBox: RefObject<HTMLElement | null>;
  memory: RefObject<DuplicateListMemory>;
}

// The first drawing already knows the scroll box, its size and offset, and (from the last
// showing of the same report) where the list starts and how tall each group is: the groups in
// view are drawn in the switch's own render, and the measurements that follow change nothing.
function DuplicateGroupList({ rows, label, scrollBox, memory }: GroupListProps) {
  const list = useRef<HTMLUListElement>(null);
  const t = useTranslator(duplicatesPrefix);
  const texts = useMemo<GroupTexts>(() => ({ t, play: t("play"), unknownTitle: t("unknown_title") }), [t]);
  const [kept] = useState(() => (memory.current.rows === rows ? memory.current : { rows, margin: 0, heights: new Map<string, number>() }));
  const [start] = useState(() => {
    const box = scrollBox.current;
    return box ? { box, rect: { width: box.clientWidth, height: box.clientHeight }, offset: box.scrollTop } : null;
  });
  const { scroller, margin } = useScrollParent(list, start ? { scroller: start.box, margin: kept.margin } : undefined);
  useLayoutEffect(() => {
    memory.current = kept;
    kept.margin = margin;
  }, [memory, kept, margin]);
  // The virtualiser hands out fresh measurements on every render; nothing of it is memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => kept.heights.get(groupKey(rows[index]!.members)) ?? estimatedGroupHeight(rows[index]!),
    getItemKey: (index) => groupKey(rows[index]!.members),
    measureElement: (element, entry, instance) => {
      const height = measureElement(element, entry, instance);
      const row = rows[Number(element.getAttribute("data-index"))];
      if (row) kept.heights.set(groupKey(row.members), height);
      return height;
    },
    overscan: overscanGroups,
    scrollMargin: margin,
    gap: groupGap,
    initialRect: start?.rect,
    // Where the box stands when the list asks: at its first drawing and when it is shown again.
    initialOffset: () => scroller?.scrollTop ?? start?.offset ?? 0,
  });
  // The panel is kept while another tab shows: hidden, the list forgets where the box stood, so
  // when it is shown again it reads the box's place instead of scrolling the box back to its own.
  useLayoutEffect(
    () => () => {
      virtualizer.scrollOffset = null;
    },
    [virtualizer],
  );
  return (
    <ul ref={list} aria-label={label} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <DuplicateGroup key={item.key} group={rows[item.index]!} index={item.index} count={rows.length} top={item.start - margin} measure={virtualizer.measureElement} texts={texts} />
      ))}
    </ul>
  );
}

// Drawn again only for another report, not for a change of tab.
export const DuplicatesPanel = memo(function DuplicatesPanel({ duplicates, scrollBox, memory }: { duplicates: DuplicateListDto; scrollBox: RefObject<HTMLElement | null>; memory: RefObject<DuplicateListMemory> }) {
  const t = useTranslator(duplicatesPrefix);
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
          <DuplicateGroupList rows={duplicates.rows} label={t("list_label")} scrollBox={scrollBox} memory={memory} />
        </>
      )}
    </HealthPanel>
  );
});
