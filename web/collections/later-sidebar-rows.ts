// The loader of the sidebar's playlist list and rows: asked for by the sidebar when it mounts,
// beside the playlists' first read, and not as the page starts, where it would hold up the first
// screen's own modules.
import { partLoader } from "../ui/part-loader";

export const sidebarPlaylistParts = partLoader(() => import("./sidebar-playlist-parts"));
