// The main area's content, remounted (with its entrance animation) whenever the deepest matched
// path changes; a change of search parameters alone keeps it. It is as tall as the main area, so a
// screen of full height (a virtual grid or table) scrolls its own box and draws only what is in
// view; a taller screen overflows it into the main area's scroll.
import { useRouterState } from "@tanstack/react-router";
import type { ReactNode } from "react";

export function RouteTransition({ children }: { children: ReactNode }) {
  const path = useRouterState({ select: (state) => state.matches.at(-1)?.pathname ?? "" });
  return (
    <div key={path} data-zuno="route-transition" className="h-full animate-route-in">
      {children}
    </div>
  );
}
