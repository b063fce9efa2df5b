// The main area's content, remounted (with its entrance animation) whenever the deepest matched
// path changes; a change of search parameters alone keeps it.
import { useRouterState } from "@tanstack/react-router";
import type { ReactNode } from "react";

export function RouteTransition({ children }: { children: ReactNode }) {
  const path = useRouterState({ select: (state) => state.matches.at(-1)?.pathname ?? "" });
  return (
    <div key={path} data-zuno="route-transition" className="animate-route-in">
      {children}
    </div>
  );
}
