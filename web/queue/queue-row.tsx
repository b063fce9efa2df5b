// One entry of the queue list: a drag source (except the current entry) and a drop target for
// other entries, an option of the list box with its position in the whole queue, and the row's
// menu. The remove button takes the duration's place on hover or focus. The list hands a row's
// element to another entry as it scrolls (rows are kept by slot), so an element that comes to
// show another entry behaves as a new one: it gives up the focus and its menu, and its colours
// change at once. While the list scrolls, rows off screen (its extra rows) skip their contents'
// style and layout, as the track table's rows do; at rest nothing clips the focus ring.
import { GripVertical, X } from "lucide-react";
import { memo, useCallback, useLayoutEffect, useMemo, useRef, type MouseEvent } from "react";

import { formatDuration } from "../i18n/formatters";
import { textTemplate } from "../i18n/text-template";
import { translate, type Translate } from "../i18n/translate";
import type { EntryId, TrackRowDto } from "../ipc/generated/wire-types";
import type { ContextMenuItem } from "../shortcuts/action-context-menu";
import { ContextMenu, useContextMenuTrigger } from "../shortcuts/context-menu";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import type { DragKind, DragPayload } from "../ui/drag-payload";
import { mergeRefs } from "../ui/merge-refs";
import { useDragSource } from "../ui/use-drag-source";
import { useDropTarget } from "../ui/use-drop-target";
import type { QueueEntryRow, QueueSection } from "./queue-rows";
import type { TrackState } from "./queue-tracks";

export interface QueueRowHandlers {
  onSelect: (entryId: EntryId, event: MouseEvent) => void;
  onPlay: (entryId: EntryId) => void;
  onPlayNext: (entryId: EntryId) => void;
  onRemove: (entryId: EntryId) => void;
  onDetails: (trackId: number) => void;
  onDrop: (entryId: EntryId, targetIndex: number) => void;
  onFocusEntry: (entryId: EntryId) => void;
}

/** The rows' texts, looked up once per list and language, filled in per row. */
export interface QueueRowTexts {
  unknownTitle: string;
  unknownArtist: string;
  loadFailed: string;
  gone: string;
  /** The section's name, read before the title. */
  section: Record<QueueSection, string>;
  menu: (title: string) => string;
  remove: (title: string) => string;
  before: (title: string) => string;
}

const sections: readonly QueueSection[] = ["history", "current", "next-up", "up-next"];

/** The texts of `t` (the `screens.queue` lookup) for the rows. */
export function queueRowTexts(t: Translate): QueueRowTexts {
  const titled = (lookup: (marks: { title: string }) => string) => {
    const fill = textTemplate(["title"], lookup);
    return (title: string) => fill({ title });
  };
  return {
    unknownTitle: t("unknown_title"),
    unknownArtist: t("unknown_artist"),
    loadFailed: t("track_load_failed"),
    gone: t("track_gone"),
    section: Object.fromEntries(sections.map((section) => [section, t(`row_section.${section}`)])) as Record<QueueSection, string>,
    menu: titled((marks) => t("row_menu", marks)),
    remove: titled((marks) => t("remove_one", marks)),
    before: titled((marks) => translate("components.dnd.before_item", marks)),
  };
}

export interface QueueRowProps {
  row: QueueEntryRow;
  track: TrackRowDto | null;
  trackState: TrackState;
  total: number;
  selected: boolean;
  tabStop: boolean;
  /** For the menu's items, looked up when it opens. */
  t: Translate;
  texts: QueueRowTexts;
  handlers: QueueRowHandlers;
}

const accepted: readonly DragKind[] = ["queue-entry"];

export const QueueRow = memo(function QueueRow(props: QueueRowProps) {
  const { row, track, t, texts, handlers } = props;
  const { entry, section } = row;
  const isCurrent = section === "current";
  const title = track?.title || texts.unknownTitle;
  const groups = useCallback((): ContextMenuItem[][] => {
    const play: ContextMenuItem[] = [{ id: "play", label: t("menu_play"), run: () => handlers.onPlay(entry.entryId) }];
    if (!isCurrent && section !== "next-up") play.push({ id: "play-next", label: t("menu_play_next"), run: () => handlers.onPlayNext(entry.entryId) });
    if (track) play.push({ id: "details", label: t("menu_details"), run: () => handlers.onDetails(entry.trackId) });
    const remove: ContextMenuItem[] = isCurrent ? [] : [{ id: "remove", label: t("menu_remove"), destructive: true, run: () => handlers.onRemove(entry.entryId) }];
    return [play, remove];
  }, [t, handlers, entry.entryId, entry.trackId, isCurrent, section, track]);
  return (
    <ContextMenu groups={groups} label={texts.menu(title)} owner={entry.entryId}>
      <QueueRowBody {...props} title={title} />
    </ContextMenu>
  );
});

function QueueRowBody({ row, track, trackState, total, selected, tabStop, texts, handlers, title }: QueueRowProps & { title: string }) {
  const { entry, section, index } = row;
  const isCurrent = section === "current";
  const resolve = useCallback(async (): Promise<DragPayload> => ({ kind: "queue-entry", entryId: entry.entryId }), [entry.entryId]);
  const source = useDragSource({ id: `queue-entry:${entry.entryId}`, kind: "queue-entry", label: title, resolve, disabled: isCurrent });
  const drop = useCallback(
    (payload: DragPayload) => {
      if (payload.kind === "queue-entry") handlers.onDrop(payload.entryId, index);
    },
    [handlers, index],
  );
  const target = useDropTarget({ accepts: accepted, label: texts.before(title), onDrop: drop });
  const menu = useContextMenuTrigger();
  const over = target.isOver && !source.isDragging;
  // The row's own colours (its background and ring), which its transition follows.
  const colours = `${selected}:${isCurrent}:${over}`;
  const element = useHandOver(entry.entryId, colours);
  const ref = useMemo(() => mergeRefs(source.ref, target.ref, element), [source.ref, target.ref, element]);

  return (
    <div
      ref={ref}
      role="option"
      data-zuno="queue-row"
      data-entry-id={entry.entryId}
      data-section={section}
      data-selected={selected ? "true" : "false"}
      data-dragging={source.isDragging ? "true" : undefined}
      data-drop-over={over ? "true" : undefined}
      data-track-state={trackState}
      aria-selected={selected}
      aria-current={isCurrent ? "true" : undefined}
      aria-posinset={index + 1}
      aria-setsize={total}
      aria-describedby={source.describedBy}
      tabIndex={tabStop ? 0 : -1}
      onPointerDown={source.onPointerDown}
      onKeyDown={(event) => {
        if (!menu.onKeyDown(event)) source.onKeyDown?.(event);
      }}
      onContextMenu={menu.onContextMenu}
      onFocus={(event) => {
        if (event.target === event.currentTarget) handlers.onFocusEntry(entry.entryId);
      }}
      onClick={(event) => handlers.onSelect(entry.entryId, event)}
      onDoubleClick={() => handlers.onPlay(entry.entryId)}
      className={cn(
        "group relative flex h-14 w-full [contain:size_layout_style] [[data-scrolling]_&]:[content-visibility:auto] [contain-intrinsic-size:auto_56px] items-center gap-3 rounded-md px-2 text-left outline-none transition-colors duration-(--duration-fast) hover:bg-accent/60 focus-visible:ring-2 focus-visible:ring-ring",
        selected && "bg-accent",
        isCurrent && "bg-primary/10",
        over && "ring-2 ring-primary",
        source.isDragging && "opacity-50",
      )}
    >
      {source.binding}
      {target.binding}
      <QueueRowContent entryId={entry.entryId} section={section} track={track} trackState={trackState} title={title} texts={texts} onRemove={handlers.onRemove} />
    </div>
  );
}

interface QueueRowContentProps {
  entryId: EntryId;
  section: QueueEntryRow["section"];
  track: TrackRowDto | null;
  trackState: TrackState;
  title: string;
  texts: QueueRowTexts;
  onRemove: (entryId: EntryId) => void;
}

// Made once: an icon element handed back unchanged is not built or compared again as rows scroll.
const gripClass = "shrink-0 text-muted-foreground opacity-0 group-hover:opacity-100 group-focus-visible:opacity-100";
const grip = <GripVertical aria-hidden="true" size={14} className={gripClass} />;
const currentGrip = <GripVertical aria-hidden="true" size={14} className={cn(gripClass, "invisible")} />;
const removeIcon = <X aria-hidden="true" size={16} />;

// What the row shows, apart from the drag hooks: every drop target that mounts or goes redraws
// the rows that use the kit's context, and this part then stays as it was.
const QueueRowContent = memo(function QueueRowContent({ entryId, section, track, trackState, title, texts, onRemove }: QueueRowContentProps) {
  const isCurrent = section === "current";
  const artist = track?.artist || texts.unknownArtist;
  return (
    <>
  {isCurrent ? currentGrip : grip}
  <Cover hash={track?.coverHash ?? null} name={track?.album || title} size="sm" pixels={80} />
  <div className="flex min-w-0 flex-1 flex-col">
    <span data-zuno-part="title" className={cn("truncate text-sm font-medium", section === "history" && "text-muted-foreground", trackState !== "ready" && "italic")}>
      <span className="sr-only">{`${texts.section[section]}: `}</span>
      {title}
    </span>
    <span data-zuno-part="artist" className="truncate text-xs text-muted-foreground">
      {trackState === "error" ? texts.loadFailed : trackState === "missing" ? texts.gone : artist}
    </span>
  </div>
  <span data-zuno-part="duration" className={cn("shrink-0 text-xs tabular-nums text-muted-foreground", !isCurrent && "group-hover:hidden group-focus-within:hidden")}>
    {track ? formatDuration(track.durationMs) : ""}
  </span>
  {!isCurrent && (
    <button
      type="button"
      tabIndex={-1}
      data-zuno-part="remove"
      aria-label={texts.remove(title)}
      onClick={(event) => {
        event.stopPropagation();
        onRemove(entryId);
      }}
      onDoubleClick={(event) => event.stopPropagation()}
      className="hidden size-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground group-hover:flex group-focus-within:flex"
    >
      {removeIcon}
    </button>
  )}
    </>
  );
});

/**
 * The ref of a row's element, and what the element does when it is handed to another entry,
 * before it is drawn: the focus it held stays with the entry that left (as when that entry's row
 * went away), and colours that differ from the last entry's change without a transition for a
 * frame, as a new row's would (most rows scrolled past look alike and write nothing).
 */
function useHandOver(entryId: EntryId, colours: string) {
  const element = useRef<HTMLElement | null>(null);
  const shown = useRef({ entryId, colours });
  useLayoutEffect(() => {
    const node = element.current;
    const held = shown.current;
    shown.current = { entryId, colours };
    if (held.entryId === entryId || !node) return;
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && node.contains(focused)) focused.blur();
    if (held.colours === colours) return;
    node.style.transition = "none";
    // Two frames: the first draws the new colours with no transition.
    requestAnimationFrame(() => requestAnimationFrame(() => node.style.removeProperty("transition")));
  }, [entryId, colours]);
  return element;
}
