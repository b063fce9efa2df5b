// The page's router settings: search values JSON-encoded (the router's default form), preload
// on intent after 50 ms, scroll restoration of the window and of containers marked with
// `data-scroll-restoration-id`, and the router's own not-found and error displays.
import type { QueryClient } from "@tanstack/react-query";
import { ErrorComponent, createRouter, type AnyRoute, type RouterHistory } from "@tanstack/react-router";

export interface RouterContext {
  queryClient: QueryClient;
}

export function createAppRouter<T extends AnyRoute>(routeTree: T, queryClient: QueryClient, history?: RouterHistory) {
  return createRouter({
    routeTree,
    context: { queryClient },
    history,
    defaultPreload: "intent",
    defaultPreloadDelay: 50,
    scrollRestoration: true,
    // Every matched route gets the router's own boundary, so a failing screen leaves the page
    // around it working.
    defaultErrorComponent: ErrorComponent,
  });
}
