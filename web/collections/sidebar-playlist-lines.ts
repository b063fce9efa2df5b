// The expanded sidebar's playlist section as one list of lines, in document order: the pinned
// group, then the tree (children only below expanded folders), then the end strip. The section
// draws only the lines in view, so a tree of a thousand playlists costs what the screen shows.
import type { PlaylistTree, PlaylistTreeEntry, PlaylistTreeFolder, PlaylistTreePlaylist } from "./playlist-tree";

export type SidebarLine =
  | { kind: "heading"; key: string; text: "pinned_heading" | "all_heading" }
  | { kind: "folder"; key: string; entry: PlaylistTreeFolder }
  | { kind: "playlist"; key: string; entry: PlaylistTreePlaylist; group: "pinned" | "playlists" }
  | { kind: "empty-folder"; key: string; depth: number }
  | { kind: "end"; key: string };

/** The pixel height of each kind of line (a row holds its 2 px gap). */
export const sidebarLineHeight: Readonly<Record<SidebarLine["kind"], number>> = { heading: 24, folder: 34, playlist: 34, "empty-folder": 24, end: 12 };

export function sidebarLines(tree: Pick<PlaylistTree, "pinned" | "entries">): SidebarLine[] {
  const lines: SidebarLine[] = [];
  const pinned = tree.pinned.length > 0;
  if (pinned) {
    lines.push({ kind: "heading", key: "h-pinned", text: "pinned_heading" });
    for (const entry of tree.pinned) lines.push({ kind: "playlist", key: `pin${entry.playlist.id}`, entry, group: "pinned" });
  }
  if (tree.entries.length > 0 && pinned) lines.push({ kind: "heading", key: "h-all", text: "all_heading" });
  const walk = (entries: readonly PlaylistTreeEntry[]) => {
    for (const entry of entries) {
      if (entry.kind === "playlist") {
        lines.push({ kind: "playlist", key: `p${entry.playlist.id}`, entry, group: "playlists" });
        continue;
      }
      lines.push({ kind: "folder", key: `f${entry.folder.id}`, entry });
      if (entry.folder.collapsed) continue;
      if (entry.children.length > 0) walk(entry.children);
      else lines.push({ kind: "empty-folder", key: `e${entry.folder.id}`, depth: entry.depth + 1 });
    }
  };
  walk(tree.entries);
  if (lines.length > 0) lines.push({ kind: "end", key: "end" });
  return lines;
}
