// The route tree: `/`, which leads to the start page, and each screen's route as the screen
// arrives. Until then a path shows the router's "Not Found" inside the page.
import { createRootRouteWithContext, createRoute, redirect } from "@tanstack/react-router";

import { appInfoQueryOptions } from "../../settings/app-info-query";
import { AppRoot } from "../app-root";
import type { RouterContext } from "./create-router";
import { lazyScreen } from "./lazy-screen";
import { validateSettingsSearch } from "./route-search";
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

const settingsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/settings",
  validateSearch: validateSettingsSearch,
  // The program's information is in the cache before the screen shows.
  loader: ({ context }) => context.queryClient.prefetchQuery(appInfoQueryOptions()),
  component: lazyScreen(() => import("../../settings/settings-screen"), "SettingsScreen"),
});

export const routeTree = rootRoute.addChildren([startRoute, settingsRoute]);
