// The loader of the sidebar's playlist list and rows: asked for as the page starts, beside the
// first reads, and by the sidebar when it mounts (the browser fetches a module once).
import { partLoader } from "../ui/part-loader";

export const sidebarPlaylistParts = partLoader(() => import("./sidebar-playlist-parts"));
