// The page's one router.
import { queryClient } from "../../ipc/query-client";
import { createAppRouter } from "./create-router";
import { startNavigationReads } from "./navigation-reads";
import { routeTree } from "./route-tree";

export const appRouter = createAppRouter(routeTree, queryClient);
startNavigationReads(appRouter, queryClient);

declare module "@tanstack/react-router" {
  interface Register {
    router: typeof appRouter;
  }
}
