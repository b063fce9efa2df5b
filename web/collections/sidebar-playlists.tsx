// The sidebar's playlists: the pinned group, then the tree of folders and playlists, where
// playlists and folders are rearranged by drag, from the keyboard or through "Move to…", and
// tracks are dropped onto playlists. Collapsed, one cover per playlist and no folders. The list
// and its rows come in their own module, asked for when the section mounts: until it is in, the
// section draws as it does while the playlists load.
import { ListMusic, MoreHorizontal, Plus } from "lucide-react";
import { memo, useCallback, useEffect, useMemo, useRef, useState } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import type { PlaylistSort } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import type { DragPayload } from "../ui/drag-payload";
import type { DropEdge } from "../ui/drop-edge";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { IconButton } from "../ui/icon-button";
import { MenuCheckboxItem, MenuItem, MenuLabel, MenuSeparator } from "../ui/menu";
import { useLoadedPart } from "../ui/idle-part";
import { Skeleton } from "../ui/skeleton";
import { usePlaylistActions, type PlaylistActions } from "./playlist-actions";
import { useImportOpening, usePlaylistFileActions } from "./playlist-file-actions";
import { MoveToFolderDialog, PlaylistNameDialog, SidebarPlaylistMenu } from "./later-dialogs";
import { endIndex, flattenPlaylistTree, moveExclusions, playlistSortChoices, type PlaylistTreeFolder, type PlaylistTreePlaylist } from "./playlist-tree";
import { endStripMove, folderRowMove, playlistRowMove, type TreeMove } from "./playlist-tree-moves";
import { sidebarLines, type SidebarLine } from "./sidebar-playlist-lines";
import type { MenuRequest, Moving, Naming } from "./sidebar-playlist-menu";
import { sidebarPlaylistParts } from "./later-sidebar-rows";
import { smartEditorStore } from "./smart-editor-store";
import { useSmartPlaylistActions } from "./smart-playlist-actions";
import { usePlaylistTree } from "./use-playlist-tree";

export interface SidebarPlaylistsProps {
  collapsed: boolean;
  onOpen: (playlistId: number) => void;
}

/** Sends one tree move; a folder the item went into is expanded when the move succeeded. */
export async function runTreeMove(actions: PlaylistActions, move: TreeMove): Promise<void> {
  const ok = move.kind === "playlist" ? await actions.move(move.id, move.folderId, move.index) : await actions.moveFolder(move.id, move.parentId, move.index);
  if (ok && move.expand !== null) await actions.setFolderCollapsed({ id: move.expand }, false);
}

/** The options menu's "Import playlist file…", off while a file is being opened. */
function ImportFileMenuItem({ label }: { label: string }) {
  const files = usePlaylistFileActions();
  const opening = useImportOpening();
  return (
    <MenuItem disabled={opening} onSelect={() => void files.startImport()}>
      {label}
    </MenuItem>
  );
}

interface SectionHeadingProps {
  t: Translate;
  sort: PlaylistSort;
  setSort: (sort: PlaylistSort) => void;
  onNew: () => void;
  onNewFolder: () => void;
}

/** The section's title with "New playlist" and the options menu: drawn again only when the order
 * or the language changes, not with every answer of the lists. */
const SectionHeading = memo(function SectionHeading({ t, sort, setSort, onNew, onNewFolder }: SectionHeadingProps) {
  return (
    <div data-zuno-part="heading" className="flex items-center gap-1 px-2">
      <h2 className="min-w-0 flex-1 truncate text-xs font-semibold uppercase tracking-wide text-muted-foreground">{t("sidebar_heading")}</h2>
      <IconButton label={t("new")} size="sm" onClick={onNew}>
        <Plus size={16} />
      </IconButton>
      <DropdownMenu>
        <DropdownMenuTrigger>
          <IconButton label={t("options")} size="sm">
            <MoreHorizontal size={16} />
          </IconButton>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" label={t("options")}>
          <MenuItem onSelect={onNew}>{t("new")}</MenuItem>
          <MenuItem onSelect={() => smartEditorStore.getState().openCreate()}>{t("new_smart")}</MenuItem>
          <MenuItem onSelect={onNewFolder}>{t("new_folder")}</MenuItem>
          <ImportFileMenuItem label={t("import_file")} />
          <MenuSeparator />
          <MenuLabel>{t("sort_label")}</MenuLabel>
          {playlistSortChoices.map((choice) => (
            <MenuCheckboxItem key={choice} radio checked={sort === choice} onCheckedChange={() => setSort(choice)}>
              {t(`sort.${choice}`)}
            </MenuCheckboxItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
});

export function SidebarPlaylists({ collapsed, onOpen }: SidebarPlaylistsProps) {
  const t = useTranslator("components.playlists");
  const actions = usePlaylistActions();
  const files = usePlaylistFileActions();
  const smartActions = useSmartPlaylistActions();
  const data = usePlaylistTree();
  const parts = useLoadedPart(sidebarPlaylistParts);
  const { tree, sort } = data;
  const lines = useMemo(() => (tree ? sidebarLines(tree) : []), [tree]);
  const folders = data.folders.data ?? [];
  const [menu, setMenu] = useState<MenuRequest | null>(null);
  const [naming, setNaming] = useState<Naming | null>(null);
  const [moving, setMoving] = useState<Moving | null>(null);

  // The drop handlers read the tree and order of the last render, so the rows keep one handler.
  const latest = useRef({ tree, sort });
  useEffect(() => {
    latest.current = { tree, sort };
  });
  const send = useCallback((move: TreeMove | null) => void (move && runTreeMove(actions, move)), [actions]);
  const dropOnFolder = useCallback(
    (entry: PlaylistTreeFolder, payload: DragPayload, edge: DropEdge | null) => {
      const now = latest.current;
      if (!now.tree || (payload.kind !== "playlist" && payload.kind !== "playlist-folder")) return;
      send(folderRowMove(now.tree, entry, { kind: payload.kind, id: payload.id }, edge, now.sort));
    },
    [send],
  );
  const dropOnPlaylist = useCallback(
    (entry: PlaylistTreePlaylist, payload: DragPayload, edge: DropEdge | null) => {
      if (payload.kind === "tracks") {
        if (!entry.playlist.smart && edge !== null) void actions.addTracks(entry.playlist, payload.ids);
        return;
      }
      const now = latest.current;
      if (now.tree && payload.kind === "playlist") send(playlistRowMove(now.tree, entry, payload.id, edge));
    },
    [actions, send],
  );
  const dropAtEnd = useCallback(
    (payload: DragPayload) => {
      if (payload.kind === "playlist" || payload.kind === "playlist-folder") send(endStripMove({ kind: payload.kind, id: payload.id }));
    },
    [send],
  );
  // The cache takes the new state before the write's first wait, so the folder opens within the click.
  const { drawFolderWrite } = data;
  const toggle = useCallback(
    (entry: PlaylistTreeFolder) => drawFolderWrite(() => void actions.setFolderCollapsed(entry.folder, !entry.folder.collapsed)),
    [actions, drawFolderWrite],
  );
  const openFolderMenu = useCallback((entry: PlaylistTreeFolder, point: { x: number; y: number }) => setMenu({ entry, known: true, point }), []);
  const openTreeRowMenu = useCallback((entry: PlaylistTreePlaylist, point: { x: number; y: number }) => setMenu({ entry, known: true, point }), []);
  const openLooseRowMenu = useCallback((entry: PlaylistTreePlaylist, point: { x: number; y: number }) => setMenu({ entry, known: false, point }), []);

  const newPlaylist = useCallback(() => setNaming({ mode: "create", initialName: t("default_name"), submit: (name) => actions.create(name) }), [t, actions]);
  const newFolder = useCallback(
    (parentId: number | null) =>
      setNaming({ mode: "create_folder", initialName: t("default_folder_name"), submit: (name) => actions.createFolder(name, parentId) }),
    [t, actions],
  );
  const newTopFolder = useCallback(() => newFolder(null), [newFolder]);
  const closeMenu = useCallback(() => setMenu(null), []);

  const dialogs = (
    <>
      {menu && (
        <SidebarPlaylistMenu
          request={menu}
          tree={tree}
          sort={sort}
          hasFolders={folders.length > 0}
          t={t}
          actions={actions}
          smartActions={smartActions}
          files={files}
          send={send}
          newFolder={newFolder}
          setNaming={setNaming}
          setMoving={setMoving}
          onClose={closeMenu}
        />
      )}
      {naming && <PlaylistNameDialog mode={naming.mode} initialName={naming.initialName} onSubmit={naming.submit} onClose={() => setNaming(null)} />}
      {moving && (
        <MoveToFolderDialog
          subjectName={moving.name}
          folders={folders}
          excluded={moveExclusions(folders, moving)}
          currentFolderId={moving.current}
          onPick={(folderId) =>
            void (moving.kind === "playlist" ? actions.move(moving.id, folderId, endIndex) : actions.moveFolder(moving.id, folderId, endIndex))
          }
          onClose={() => setMoving(null)}
        />
      )}
    </>
  );

  if (collapsed) {
    const Row = parts?.SidebarPlaylistRow;
    return (
      <section data-zuno="sidebar-playlists" data-collapsed="true" aria-label={t("sidebar_label")} className="mt-3 flex flex-col items-center gap-1 border-t border-border pt-3">
        <IconButton label={t("new")} size="sm" tooltipSide="right" onClick={newPlaylist}>
          <Plus size={16} />
        </IconButton>
        {Row &&
          tree &&
          flattenPlaylistTree(tree).map((entry) => (
            <Row key={entry.playlist.id} entry={entry} sort={sort} t={t} collapsed onOpen={onOpen} onDrop={dropOnPlaylist} onMenu={openLooseRowMenu} />
          ))}
        {dialogs}
      </section>
    );
  }

  let body;
  if (data.isError) {
    body = (
      <div data-zuno-part="error" className="flex flex-col items-start gap-2 px-2 py-1 text-sm text-muted-foreground">
        <p>{t("load_failed")}</p>
        <Button size="sm" variant="outline" onClick={data.retry}>
          {t("retry")}
        </Button>
      </div>
    );
  } else if (tree && tree.pinned.length === 0 && tree.entries.length === 0) {
    body = (
      <div data-zuno-part="empty" className="flex items-start gap-2 px-2 py-1 text-sm text-muted-foreground">
        <ListMusic aria-hidden="true" size={16} className="mt-0.5 shrink-0" />
        <p>{t("empty")}</p>
      </div>
    );
  } else if (!tree || !parts) {
    body = (
      <div data-zuno-part="loading" className="flex flex-col gap-1 px-2">
        <Skeleton height="1.75rem" />
        <Skeleton height="1.75rem" />
      </div>
    );
  } else {
    const { SidebarEndStrip, SidebarFolderRow, SidebarPlaylistList, SidebarPlaylistRow } = parts;
    const renderLine = (line: SidebarLine) => {
      switch (line.kind) {
        case "heading":
          return <h3 className="px-2 py-1 text-xs font-medium text-muted-foreground">{t(line.text)}</h3>;
        case "folder":
          return <SidebarFolderRow entry={line.entry} sort={sort} t={t} onToggle={toggle} onDrop={dropOnFolder} onMenu={openFolderMenu} />;
        case "playlist":
          return (
            <SidebarPlaylistRow
              entry={line.entry}
              sort={sort}
              t={t}
              onOpen={onOpen}
              onDrop={dropOnPlaylist}
              onMenu={line.group === "pinned" ? openLooseRowMenu : openTreeRowMenu}
            />
          );
        case "empty-folder":
          return (
            <p data-zuno-part="empty-folder" className="py-1 text-xs text-muted-foreground" style={{ paddingLeft: `${0.5 + line.depth * 0.5}rem` }}>
              {t("empty_folder")}
            </p>
          );
        case "end":
          return <SidebarEndStrip label={t("sidebar_label")} onDrop={dropAtEnd} />;
      }
    };
    body = <SidebarPlaylistList lines={lines} renderLine={renderLine} />;
  }

  return (
    <section data-zuno="sidebar-playlists" data-collapsed="false" aria-label={t("sidebar_label")} className="mt-3 flex flex-col gap-1 border-t border-border pt-3">
      <SectionHeading t={t} sort={sort} setSort={data.setSort} onNew={newPlaylist} onNewFolder={newTopFolder} />
      {body}
      {dialogs}
    </section>
  );
}
