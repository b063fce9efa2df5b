// The rows of the sidebar's playlist tree. Each row is a button, a drag source and a drop target:
// a folder takes playlists into it and folders before, into or after it; a playlist takes tracks
// (manual ones only) and, in the stored order, playlists before or after it.
import { ChevronRight, Folder, FolderOpen, Pin, Sparkles } from "lucide-react";
import { memo, useCallback, useMemo, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";

import { formatNumber } from "../i18n/format-number";
import type { Translate } from "../i18n/translate";
import type { PlaylistDto, PlaylistSort } from "../ipc/generated/wire-types";
import { cn } from "../ui/cn";
import type { DragKind, DragPayload } from "../ui/drag-payload";
import { pickDropEdge, type DropEdge } from "../ui/drop-edge";
import { mergeRefs } from "../ui/merge-refs";
import { Tooltip } from "../ui/tooltip";
import { useDragSource } from "../ui/use-drag-source";
import { useDropTarget } from "../ui/use-drop-target";
import { PlaylistCover } from "./playlist-cover";
import type { PlaylistTreeFolder, PlaylistTreePlaylist } from "./playlist-tree";
import { folderRowEdges, playlistRowTakesPlaylists } from "./playlist-tree-moves";

/** The ContextMenu key or Shift+F10. */
export const isMenuKey = (event: KeyboardEvent) => event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey);

/** Where a menu opened from the keyboard stands: 16 px into the row, below it. */
export const menuPointOf = (element: HTMLElement) => {
  const box = element.getBoundingClientRect();
  return { x: box.left + 16, y: box.bottom };
};

export type OpenMenu = (point: { x: number; y: number }) => void;

function rowHandlers(openMenu: OpenMenu, sourceKeyDown: ((event: KeyboardEvent<HTMLElement>) => void) | undefined) {
  return {
    onContextMenu: (event: MouseEvent<HTMLElement>) => {
      event.preventDefault();
      openMenu({ x: event.clientX, y: event.clientY });
    },
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => {
      if (isMenuKey(event)) {
        event.preventDefault();
        openMenu(menuPointOf(event.currentTarget));
        return;
      }
      sourceKeyDown?.(event);
    },
  };
}

function DropIndicator({ edge }: { edge: DropEdge | null }) {
  if (edge !== "before" && edge !== "after") return null;
  return <span aria-hidden="true" data-zuno-part="drop-indicator" className={cn("pointer-events-none absolute inset-x-1 h-0.5 bg-primary", edge === "before" ? "top-0" : "bottom-0")} />;
}

const rowClasses =
  "relative flex h-8 w-full items-center gap-2 rounded-md pr-2 text-left text-sm transition-colors duration-(--duration-fast) hover:bg-sidebar-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring data-[over]:bg-sidebar-accent data-[over]:ring-2 data-[over]:ring-primary data-[dragging]:opacity-50";

function Badge({ children }: { children: ReactNode }) {
  return (
    <span data-zuno-part="badge" className="rounded-full bg-muted px-1.5 text-xs tabular-nums text-muted-foreground">
      {children}
    </span>
  );
}

// What a row shows, apart from the drag's marks: drawn again only when it changes, not each time
// a drag passing over the tree redraws the rows it marks.
const FolderRowBody = memo(function FolderRowBody({ name, expanded, count }: { name: string; expanded: boolean; count: number }) {
  return (
    <>
      <ChevronRight aria-hidden="true" size={14} className={cn("shrink-0 transition-transform", expanded && "rotate-90")} />
      {expanded ? <FolderOpen aria-hidden="true" size={16} className="shrink-0" /> : <Folder aria-hidden="true" size={16} className="shrink-0" />}
      <span data-zuno-part="name" className="min-w-0 flex-1 truncate">
        {name}
      </span>
      <Badge>{formatNumber(count)}</Badge>
    </>
  );
});

const PlaylistRowBody = memo(function PlaylistRowBody({ playlist, collapsed }: { playlist: PlaylistDto; collapsed: boolean }) {
  return (
    <>
      <PlaylistCover playlist={playlist} size="xs" pixels={48} className={collapsed ? "size-8" : "size-6"} />
      {!collapsed && (
        <>
          <span data-zuno-part="name" className="min-w-0 flex-1 truncate">
            {playlist.name}
          </span>
          {playlist.smart && <Sparkles aria-hidden="true" size={12} data-zuno-part="smart" className="shrink-0 text-muted-foreground" />}
          {playlist.pinned && <Pin aria-hidden="true" size={12} data-zuno-part="pin" className="shrink-0 text-muted-foreground" />}
          <Badge>{formatNumber(playlist.trackCount)}</Badge>
        </>
      )}
    </>
  );
});

export interface FolderRowProps {
  entry: PlaylistTreeFolder;
  sort: PlaylistSort;
  t: Translate;
  onToggle: (entry: PlaylistTreeFolder) => void;
  onDrop: (entry: PlaylistTreeFolder, payload: DragPayload, edge: DropEdge | null) => void;
  onMenu: (entry: PlaylistTreeFolder, point: { x: number; y: number }) => void;
}

const folderAccepts: readonly DragKind[] = ["playlist", "playlist-folder"];

export const SidebarFolderRow = memo(function SidebarFolderRow({ entry, sort, t, onToggle, onDrop, onMenu }: FolderRowProps) {
  const { folder, depth } = entry;
  const resolve = useCallback(async (): Promise<DragPayload> => ({ kind: "playlist-folder", id: folder.id }), [folder.id]);
  const source = useDragSource({ id: `playlist-folder:${folder.id}`, kind: "playlist-folder", label: folder.name, resolve });
  const edge = useCallback((ratio: number, kind: string) => (kind === "playlist" ? "into" : pickDropEdge(ratio, folderRowEdges(sort, kind))), [sort]);
  const drop = useCallback((payload: DragPayload, at: DropEdge | null) => onDrop(entry, payload, at), [onDrop, entry]);
  const target = useDropTarget({ accepts: folderAccepts, label: folder.name, edge, onDrop: drop });
  const ref = useMemo(() => mergeRefs(source.ref, target.ref), [source.ref, target.ref]);
  const expanded = !folder.collapsed;
  const label = useMemo(() => t("folder_label", { name: folder.name, count: entry.playlistCount }), [t, folder.name, entry.playlistCount]);
  const handlers = rowHandlers((point) => onMenu(entry, point), source.onKeyDown);
  return (
    <button
      type="button"
      ref={ref}
      data-zuno="sidebar-folder-entry"
      data-folder-id={folder.id}
      data-over={target.isOver && target.edge === "into" ? "" : undefined}
      data-dragging={source.isDragging ? "" : undefined}
      aria-expanded={expanded}
      aria-label={label}
      aria-describedby={source.describedBy}
      onClick={() => onToggle(entry)}
      onPointerDown={source.onPointerDown}
      {...handlers}
      style={{ paddingLeft: `${0.25 + (depth - 1) * 0.5}rem` }}
      className={rowClasses}
    >
      {source.binding}
      {target.binding}
      <FolderRowBody name={folder.name} expanded={expanded} count={entry.playlistCount} />
      <DropIndicator edge={target.isOver ? target.edge : null} />
    </button>
  );
});

export interface PlaylistRowProps {
  entry: PlaylistTreePlaylist;
  sort: PlaylistSort;
  t: Translate;
  /** A row of the collapsed sidebar: its cover only, with the name as a tooltip. */
  collapsed?: boolean;
  onOpen: (playlistId: number) => void;
  onDrop: (entry: PlaylistTreePlaylist, payload: DragPayload, edge: DropEdge | null) => void;
  onMenu: (entry: PlaylistTreePlaylist, point: { x: number; y: number }) => void;
}

const labelKey = (entry: PlaylistTreePlaylist) => (entry.playlist.smart ? "item_label_smart" : entry.playlist.pinned ? "item_label_pinned" : "item_label");

export const SidebarPlaylistRow = memo(function SidebarPlaylistRow({ entry, sort, t, collapsed = false, onOpen, onDrop, onMenu }: PlaylistRowProps) {
  const { playlist, depth } = entry;
  const resolve = useCallback(async (): Promise<DragPayload> => ({ kind: "playlist", id: playlist.id }), [playlist.id]);
  const source = useDragSource({ id: `playlist:${playlist.id}`, kind: "playlist", label: playlist.name, resolve, disabled: collapsed });
  const reorders = !collapsed && playlistRowTakesPlaylists(sort, playlist.pinned);
  const accepts = useMemo<DragKind[]>(() => [...(playlist.smart ? [] : (["tracks"] as const)), ...(reorders ? (["playlist"] as const) : [])], [playlist.smart, reorders]);
  const edge = useCallback((ratio: number, kind: string) => (kind === "tracks" ? "into" : pickDropEdge(ratio, ["before", "after"])), []);
  const drop = useCallback((payload: DragPayload, at: DropEdge | null) => onDrop(entry, payload, at), [onDrop, entry]);
  const target = useDropTarget({ accepts, label: playlist.name, edge, onDrop: drop, disabled: accepts.length === 0 });
  const ref = useMemo(() => mergeRefs(source.ref, target.ref), [source.ref, target.ref]);
  const handlers = rowHandlers((point) => onMenu(entry, point), collapsed ? undefined : source.onKeyDown);
  const labelName = labelKey(entry);
  const label = useMemo(() => t(labelName, { name: playlist.name, count: playlist.trackCount }), [t, labelName, playlist.name, playlist.trackCount]);
  const row = (
    <button
      type="button"
      ref={ref}
      data-zuno="sidebar-playlist-entry"
      data-playlist-id={playlist.id}
      data-pinned={playlist.pinned ? "true" : "false"}
      data-smart={playlist.smart ? "true" : "false"}
      data-dragging={source.isDragging ? "" : undefined}
      data-over={target.isOver && target.edge === "into" ? "" : undefined}
      aria-label={label}
      aria-describedby={collapsed ? undefined : source.describedBy}
      onClick={() => onOpen(playlist.id)}
      onPointerDown={collapsed ? undefined : source.onPointerDown}
      {...handlers}
      style={collapsed ? undefined : { paddingLeft: `${0.5 + depth * 0.5}rem` }}
      className={cn(rowClasses, collapsed && "h-10 justify-center px-0")}
    >
      {source.binding}
      {target.binding}
      <PlaylistRowBody playlist={playlist} collapsed={collapsed} />
      <DropIndicator edge={target.isOver ? target.edge : null} />
    </button>
  );
  if (!collapsed) return row;
  return (
    <Tooltip content={t("collapsed_tooltip", { name: playlist.name, count: playlist.trackCount })} side="right">
      {row}
    </Tooltip>
  );
});

export interface EndStripProps {
  label: string;
  onDrop: (payload: DragPayload) => void;
}

const stripAccepts: readonly DragKind[] = ["playlist", "playlist-folder"];
const intoEdge = () => "into" as const;

/** The drop zone below the tree: to the top level, after everything. */
export function SidebarEndStrip({ label, onDrop }: EndStripProps) {
  const drop = useCallback((payload: DragPayload) => onDrop(payload), [onDrop]);
  const { ref, isOver, binding } = useDropTarget({ accepts: stripAccepts, label, edge: intoEdge, onDrop: drop });
  return (
    <div ref={ref} data-zuno-part="end-strip" data-over={isOver ? "" : undefined} className="h-3 rounded-md data-[over]:bg-sidebar-accent data-[over]:ring-2 data-[over]:ring-primary">
      {binding}
    </div>
  );
}
