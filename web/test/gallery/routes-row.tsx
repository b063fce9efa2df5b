// The router's settings on a small test-only tree under /routes: two plain screens, a lazy one
// (its own module), a Back button that knows the first history entry, and a modal dialog to
// test the side buttons against.
import { QueryClient } from "@tanstack/react-query";
import { Link, Outlet, RouterProvider, createRootRouteWithContext, createRoute, useCanGoBack, useRouter } from "@tanstack/react-router";
import { useEffect, useState } from "react";

import { createAppRouter, type RouterContext } from "../../app/routes/create-router";
import { lazyScreen } from "../../app/routes/lazy-screen";
import { RouteTransition } from "../../app/routes/route-transition";
import { installSideButtons } from "../../app/routes/side-buttons";
import { Dialog, DialogContent } from "../../ui/dialog";

function Frame() {
  const router = useRouter();
  const canGoBack = useCanGoBack();
  const [modal, setModal] = useState(false);
  useEffect(() => installSideButtons(router.history), [router]);
  return (
    <div>
      <nav>
        <button data-zuno="button" id="back" disabled={!canGoBack} onClick={() => router.history.back()}>
          back
        </button>
        <Link to={"/routes/a" as never} id="to-a">
          a
        </Link>
        <Link to={"/routes/b" as never} id="to-b">
          b
        </Link>
        <Link to={"/routes/lazy" as never} id="to-lazy">
          lazy
        </Link>
        <button data-zuno="button" id="modal" onClick={() => setModal(true)}>
          modal
        </button>
      </nav>
      <RouteTransition>
        <Outlet />
      </RouteTransition>
      <Dialog open={modal} onOpenChange={setModal}>
        <DialogContent title="A modal">
          <p>modal body</p>
        </DialogContent>
      </Dialog>
    </div>
  );
}

const root = createRootRouteWithContext<RouterContext>()({ component: Frame });
const screen = (path: string, text: string) =>
  createRoute({ getParentRoute: () => root, path, component: () => <p id="screen">{text}</p> });
const tree = root.addChildren([
  screen("/routes", "start"),
  screen("/routes/a", "screen a"),
  screen("/routes/b", "screen b"),
  createRoute({ getParentRoute: () => root, path: "/routes/lazy", component: lazyScreen(() => import("./lazy-screen-row"), "LazyScreen") }),
]);

export function RoutesRow() {
  const [router] = useState(() => createAppRouter(tree, new QueryClient()));
  return <RouterProvider router={router} />;
}
