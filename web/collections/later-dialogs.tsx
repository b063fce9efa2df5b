// The name and move dialogs of the sidebar and the queue and the sidebar's playlist row menu,
// opened only on a user's action: kept out of the page's first script, drawn once their module is
// in (the shell fetches it at the first idle moment, so an opening draws at once).
import { idlePart } from "../ui/idle-part";

const drawnWhenMounted = () => true;

export const PlaylistNameDialog = idlePart(() => import("./playlist-name-dialog").then((module) => module.PlaylistNameDialog), drawnWhenMounted);
export const MoveToFolderDialog = idlePart(() => import("./move-to-folder-dialog").then((module) => module.MoveToFolderDialog), drawnWhenMounted);
export const SidebarPlaylistMenu = idlePart(() => import("./sidebar-playlist-menu").then((module) => module.SidebarPlaylistMenu), drawnWhenMounted);

export const laterDialogs = [PlaylistNameDialog.loader, MoveToFolderDialog.loader, SidebarPlaylistMenu.loader] as const;
