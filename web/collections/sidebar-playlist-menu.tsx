// The context menu of the sidebar's playlist tree rows: its items for the row asked about, which
// open the name and move dialogs or run the playlist actions. Mounted while a row's menu is asked
// for; its module stays out of the page's first script.
import type { Translate } from "../i18n/translate";
import type { PlaylistSort } from "../ipc/generated/wire-types";
import { ActionContextMenu } from "../shortcuts/action-context-menu";
import type { PlaylistActions } from "./playlist-actions";
import type { PlaylistFileActions } from "./playlist-file-actions";
import type { PlaylistNameMode } from "./playlist-name-dialog";
import type { PlaylistTree, PlaylistTreeEntry } from "./playlist-tree";
import { folderMenuGroups, playlistMenuGroups, type TreeMenuContext } from "./playlist-tree-menu";
import type { TreeMove } from "./playlist-tree-moves";
import { smartEditorStore } from "./smart-editor-store";
import type { SmartPlaylistActions } from "./smart-playlist-actions";

export interface Naming {
  mode: PlaylistNameMode;
  initialName: string;
  submit: (name: string) => Promise<unknown>;
}

export interface Moving {
  kind: "playlist" | "folder";
  id: number;
  name: string;
  current: number | null;
}

export interface MenuRequest {
  entry: PlaylistTreeEntry;
  /** The row stands among its level's rows (not in the pinned group or the collapsed list). */
  known: boolean;
  point: { x: number; y: number };
}

export interface SidebarPlaylistMenuProps {
  request: MenuRequest;
  tree: PlaylistTree | null;
  sort: PlaylistSort;
  hasFolders: boolean;
  t: Translate;
  actions: PlaylistActions;
  smartActions: SmartPlaylistActions;
  files: PlaylistFileActions;
  send: (move: TreeMove | null) => void;
  newFolder: (parentId: number | null) => void;
  setNaming: (naming: Naming) => void;
  setMoving: (moving: Moving) => void;
  onClose: () => void;
}

export function SidebarPlaylistMenu({ request, tree, sort, hasFolders, t, actions, smartActions, files, send, newFolder, setNaming, setMoving, onClose }: SidebarPlaylistMenuProps) {
  const groups = (() => {
    if (!tree) return [];
    const { entry } = request;
    const context: TreeMenuContext = {
      tree,
      sort,
      hasFolders,
      t,
      on: {
        rename: () =>
          entry.kind === "folder"
            ? setNaming({ mode: "rename_folder", initialName: entry.folder.name, submit: (name) => actions.renameFolder(entry.folder.id, name) })
            : setNaming({ mode: "rename", initialName: entry.playlist.name, submit: (name) => actions.rename(entry.playlist.id, name) }),
        newSubfolder: () => entry.kind === "folder" && newFolder(entry.folder.id),
        moveTo: () =>
          setMoving(
            entry.kind === "folder"
              ? { kind: "folder", id: entry.folder.id, name: entry.folder.name, current: entry.parentId }
              : { kind: "playlist", id: entry.playlist.id, name: entry.playlist.name, current: entry.parentId },
          ),
        move: send,
        deleteFolder: () => entry.kind === "folder" && void actions.deleteFolder(entry.folder),
        play: () => entry.kind === "playlist" && void actions.play(entry.playlist),
        setPinned: (pinned) => entry.kind === "playlist" && void actions.setPinned(entry.playlist, pinned),
        duplicate: () =>
          entry.kind === "playlist" &&
          setNaming({ mode: "duplicate", initialName: t("copy_name", { name: entry.playlist.name }), submit: (name) => actions.duplicate(entry.playlist.id, name) }),
        editRules: () => entry.kind === "playlist" && smartEditorStore.getState().openEdit(entry.playlist),
        refreshSnapshot: () => entry.kind === "playlist" && void smartActions.refresh(entry.playlist),
        exportFile: (relative) => entry.kind === "playlist" && void files.exportPlaylist(entry.playlist, relative),
        remove: () => entry.kind === "playlist" && void actions.remove(entry.playlist),
      },
    };
    return entry.kind === "folder" ? folderMenuGroups(context, entry) : playlistMenuGroups(context, entry, request.known);
  })();

  return <ActionContextMenu point={request.point} onClose={onClose} groups={groups} label={t("menu_label")} />;
}
