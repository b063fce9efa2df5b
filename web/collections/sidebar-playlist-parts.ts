// The sidebar's playlist list and its rows, one module fetched apart from the page's first
// script: nothing of them is drawn before the playlists' first answer, and the virtual list
// they use is shared with the queue and the screens' lists.
export { SidebarPlaylistList } from "./sidebar-playlist-list";
export { SidebarEndStrip, SidebarFolderRow, SidebarPlaylistRow } from "./sidebar-playlist-rows";
