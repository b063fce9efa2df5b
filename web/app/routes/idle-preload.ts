// The code of the album and artist screens, loaded once the page is idle after the shell is drawn:
// the router waits for a screen's module before it draws the screen, so a first visit would
// otherwise fetch and compile it between the click and the screen's first frame.
import type { AnyRouter } from "@tanstack/react-router";

import { whenIdle } from "../../ui/when-idle";

const idlePreloadedRoutes = ["/albums", "/albums/$albumId", "/artists", "/artists/$artistId"] as const;

/** Loads the routes' modules when idle; gives back a procedure that cancels what has not started. */
export function preloadRoutesWhenIdle(router: AnyRouter, routeIds: readonly string[] = idlePreloadedRoutes): () => void {
  return whenIdle(() => {
    for (const id of routeIds) {
      const route = router.routesById[id];
      // A module that cannot be fetched now is fetched again on the visit, which shows its failure.
      if (route) void router.loadRouteChunk(route)?.catch(() => undefined);
    }
  });
}
