// The reads the Folders screen draws first, started by its route while the screen's module is
// still loading: the roots, then the level of the folder it will show and of each folder the tree
// opens above it. Nothing waits for them; the screen's own queries take their answers from the
// cache, under the same keys, so a failure is still reported once, by the query that failed.
import type { QueryClient } from "@tanstack/react-query";

import { folderLevelOptions, folderRootsOptions } from "./folder-queries";
import { shownFolder } from "./folder-rules";
import { folderTreeStore } from "./folder-tree-store";

/** The paths whose levels the screen reads first for a shown folder: its ancestors, the root's top among them, and itself. */
export function firstLevelPaths(path: string): string[] {
  if (path === "") return [""];
  const segments = path.split("/");
  return segments.map((_, depth) => segments.slice(0, depth).join("/")).concat(path);
}

/** Resolves once every read it started has settled; the route does not wait for it. */
export async function prefetchShownFolder(client: QueryClient, search: { root?: number; path?: string }): Promise<void> {
  // On a failure the screen's roots query holds and shows it.
  const roots = await client.ensureQueryData(folderRootsOptions()).catch(() => null);
  if (roots === null) return;
  const shown = shownFolder(roots, search, folderTreeStore.getState().last);
  if (!shown) return;
  await Promise.all(firstLevelPaths(shown.path).map((path) => client.prefetchQuery(folderLevelOptions(shown.root.id, path))));
}
