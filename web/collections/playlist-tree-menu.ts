// The context menus of the playlist tree's rows, as groups of items (the shared context menu
// draws dividers between them and leaves empty groups out).
import type { Translate } from "../i18n/translate";
import type { PlaylistSort } from "../ipc/generated/wire-types";
import type { ContextMenuItem } from "../shortcuts/action-context-menu";
import { maxFolderDepth, type PlaylistTree, type PlaylistTreeFolder, type PlaylistTreePlaylist } from "./playlist-tree";
import { stepMove, type TreeMove } from "./playlist-tree-moves";

export interface TreeMenuHandlers {
  rename: () => void;
  newSubfolder: () => void;
  moveTo: () => void;
  move: (move: TreeMove) => void;
  deleteFolder: () => void;
  play: () => void;
  setPinned: (pinned: boolean) => void;
  duplicate: () => void;
  /** Opens the smart playlist editor on the playlist's rules. */
  editRules: () => void;
  /** Matches a snapshot smart playlist again. */
  refreshSnapshot: () => void;
  /** Writes the playlist as an M3U8 file, with paths relative to the file or absolute. */
  exportFile: (relative: boolean) => void;
  remove: () => void;
}

export interface TreeMenuContext {
  tree: PlaylistTree;
  sort: PlaylistSort;
  /** At least one folder exists. */
  hasFolders: boolean;
  t: Translate;
  on: TreeMenuHandlers;
}

/** A "Move up" or "Move down" item: disabled without a sibling on that side. */
function stepItem(context: TreeMenuContext, entry: PlaylistTreeFolder | PlaylistTreePlaylist, step: -1 | 1): ContextMenuItem {
  const move = stepMove(context.tree, entry, step);
  return {
    id: step < 0 ? "move_up" : "move_down",
    label: context.t(step < 0 ? "move_up" : "move_down"),
    disabled: move === null,
    run: () => move && context.on.move(move),
  };
}

export function folderMenuGroups(context: TreeMenuContext, entry: PlaylistTreeFolder): ContextMenuItem[][] {
  const { t, on } = context;
  const edit: ContextMenuItem[] = [{ id: "rename", label: t("rename"), run: on.rename }];
  if (entry.depth < maxFolderDepth) edit.push({ id: "new_subfolder", label: t("new_subfolder"), run: on.newSubfolder });
  const move: ContextMenuItem[] = [{ id: "move_to", label: t("move_to"), run: on.moveTo }];
  if (context.sort === "custom") move.push(stepItem(context, entry, -1), stepItem(context, entry, 1));
  return [edit, move, [{ id: "delete_folder", label: t("delete_folder"), destructive: true, run: on.deleteFolder }]];
}

/** `known` is false for a row of the pinned group or the collapsed sidebar: it has no place among its level's rows. */
export function playlistMenuGroups(context: TreeMenuContext, entry: PlaylistTreePlaylist, known: boolean): ContextMenuItem[][] {
  const { t, on } = context;
  const pinned = entry.playlist.pinned;
  const play: ContextMenuItem[] = [
    { id: "play", label: t("play"), run: on.play },
    { id: pinned ? "unpin" : "pin", label: t(pinned ? "unpin" : "pin"), run: () => on.setPinned(!pinned) },
  ];
  const smart: ContextMenuItem[] = [];
  if (entry.playlist.smart) smart.push({ id: "edit_rules", label: t("edit_rules"), run: on.editRules });
  if (entry.playlist.smart && entry.playlist.snapshot) smart.push({ id: "refresh_snapshot", label: t("refresh_snapshot"), run: on.refreshSnapshot });
  const edit: ContextMenuItem[] = [
    { id: "rename", label: t("rename"), run: on.rename },
    { id: "duplicate", label: t("duplicate"), run: on.duplicate },
  ];
  const file: ContextMenuItem[] = [
    { id: "export_file", label: t("export_file"), run: () => on.exportFile(false) },
    { id: "export_file_relative", label: t("export_file_relative"), run: () => on.exportFile(true) },
  ];
  const move: ContextMenuItem[] = [];
  if (context.hasFolders) move.push({ id: "move_to", label: t("move_to"), run: on.moveTo });
  if (context.sort === "custom" && !pinned && known) move.push(stepItem(context, entry, -1), stepItem(context, entry, 1));
  return [play, smart, edit, file, move, [{ id: "delete", label: t("delete"), destructive: true, run: on.remove }]];
}
