// The route tree: `/`, which leads to the start page, and each screen's route as the screen
// arrives. Until then a path shows the router's "Not Found" inside the page.
import { createRootRouteWithContext, createRoute, redirect } from "@tanstack/react-router";

import { AppRoot } from "../app-root";
import type { RouterContext } from "./create-router";
import { resolveStartPage } from "./start-page";

export const rootRoute = createRootRouteWithContext<RouterContext>()({ component: AppRoot });

const startRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/",
  beforeLoad: async ({ context }) => {
    const target = await resolveStartPage(context.queryClient);
    // The screens' routes join the tree with their screens.
    throw redirect({ to: target.to as never, search: target.search as never });
  },
});

export const routeTree = rootRoute.addChildren([startRoute]);
