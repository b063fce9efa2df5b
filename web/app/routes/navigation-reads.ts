// Reads started as a navigation starts, rather than once the screen's module has loaded and the
// screen asks: the Library health report, which the core takes about a tenth of a second to make
// over a large library, and the Albums screen's first page of 500 albums. Each goes into the cache
// under the key its screen asks for, so the screen finds the answer there (or the read under way)
// and asks for nothing itself. A preload on intent (a hover) starts none: only a navigation does.
import type { QueryClient } from "@tanstack/react-query";
import type { AnyRouter } from "@tanstack/react-router";

import { prefetchAlbumsBrowse } from "../../albums/albums-browse-list";
import { prefetchHealthReport } from "../../library/health/health-api";

/** Starts the reads of each navigation of `router` from now on; gives the unsubscribe. */
export function startNavigationReads(router: AnyRouter, client: QueryClient): () => void {
  return router.subscribe("onBeforeNavigate", ({ toLocation }) => {
    if (toLocation.pathname === "/health") prefetchHealthReport(client);
    if (toLocation.pathname === "/albums") void prefetchAlbumsBrowse(client, toLocation.search as Record<string, unknown>);
  });
}
