// The album and artist screens made ready once the page is idle after the shell is drawn: the
// router waits for a screen's module before it draws the screen, and the first frame that shows
// a text style also makes its fonts; both would otherwise fall between the first visit's click and
// the screen's first frame.
import type { AnyRouter } from "@tanstack/react-router";

import { warmFonts } from "../../ui/warm-fonts";
import { whenIdle } from "../../ui/when-idle";

const idlePreloadedRoutes = ["/albums", "/albums/$albumId", "/artists", "/artists/$artistId"] as const;

// The text styles of those screens' headers, song lists and tiles.
const idleWarmedTextStyles = [
  "font-display text-4xl font-bold",
  "font-display text-xl font-semibold",
  "text-xs font-medium uppercase tracking-wide",
  "text-xs font-semibold",
  "font-medium",
  "text-sm font-medium",
  "text-sm tabular-nums",
  "text-xs tabular-nums",
] as const;

/** Loads the routes' modules and makes their fonts when idle; gives back a procedure that cancels what has not started. */
export function preloadRoutesWhenIdle(router: AnyRouter, routeIds: readonly string[] = idlePreloadedRoutes): () => void {
  return whenIdle(() => {
    for (const id of routeIds) {
      const route = router.routesById[id];
      // A module that cannot be fetched now is fetched again on the visit, which shows its failure.
      if (route) void router.loadRouteChunk(route)?.catch(() => undefined);
    }
    warmFonts(idleWarmedTextStyles);
  });
}
