// The main area's content, remounted (with its entrance animation) whenever the deepest matched
// path changes; a change of search parameters alone keeps it. It is as tall as the main area, so a
// screen of full height (a virtual grid or table) scrolls its own box and draws only what is in
// view; a taller screen overflows it into the main area's scroll. The entrance fades in and then
// lets go of the element (it fills only backwards): an animation held at its end keeps the
// screen in a compositing layer of its own for as long as it shows, and every element of the
// shell painted over that layer's box (the resize handles, the side panel's covers) in layers of
// their own, laid out again on every frame that draws the screen. `isolate` keeps the screen the
// stacking context the held animation made it, so what stacks above or below it is unchanged.
import { useRouterState } from "@tanstack/react-router";
import type { ReactNode } from "react";

export function RouteTransition({ children }: { children: ReactNode }) {
  const path = useRouterState({ select: (state) => state.matches.at(-1)?.pathname ?? "" });
  return (
    <div key={path} data-zuno="route-transition" className="isolate h-full animate-route-in">
      {children}
    </div>
  );
}
