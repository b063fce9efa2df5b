// The sidebar's navigation table, the user's order and hidden entries applied to it, and which
// entry the current path belongs to.
import { shownOrder } from "../../settings/appearance/arrange-order";

export interface NavEntry {
  id: string;
  path: string;
  /** Key under `components.app_shell.nav`. */
  label: string;
}

export const navEntries: readonly NavEntry[] = [
  { id: "home", path: "/home", label: "home" },
  { id: "tracks", path: "/tracks", label: "library" },
  { id: "albums", path: "/albums", label: "albums" },
  { id: "artists", path: "/artists", label: "artists" },
  { id: "genres", path: "/genres", label: "genres" },
  { id: "years", path: "/years", label: "years" },
  { id: "folders", path: "/folders", label: "folders" },
  { id: "playlists", path: "/playlists", label: "playlists" },
  { id: "liked", path: "/liked", label: "liked" },
  { id: "history", path: "/history", label: "history" },
  { id: "time-machine", path: "/time-machine", label: "time_machine" },
  { id: "health", path: "/health", label: "health" },
];

export const navEntryIds: readonly string[] = navEntries.map((entry) => entry.id);

/** The listed ids first in their order (unknown and repeated ones ignored), then the rest in table order, without the hidden. */
export function orderedNavEntries(order: readonly string[], hidden: readonly string[]): NavEntry[] {
  const byId = new Map(navEntries.map((entry) => [entry.id, entry]));
  const hiddenIds = new Set(hidden);
  return shownOrder(navEntryIds, order)
    .filter((id) => !hiddenIds.has(id))
    .flatMap((id) => byId.get(id) ?? []);
}

/** The path is the entry's own or lies under it (`/albums/12` under `/albums`, not `/albumsx`). */
export function isActiveEntry(currentPath: string, entryPath: string): boolean {
  return currentPath === entryPath || currentPath.startsWith(`${entryPath}/`);
}
