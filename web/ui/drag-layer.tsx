// The drag kit, kept out of the page's first script: its module is fetched as the page starts, in
// parallel with the first reads, and the layer draws what it holds once the module is in, inside
// the kit's provider. Sources and targets make their bindings from the module, so they are drawn
// only inside the layer. Should the module fail to arrive, the layer draws its content without
// the provider and nothing can be dragged.
import { useEffect, useState, type ReactNode } from "react";

import { partLoader } from "./part-loader";

export const dragKit = partLoader(() => import("./drag-kit-parts"));

export interface DragLayerProps {
  children: ReactNode;
  /** Drawn until the kit's module is in. */
  fallback?: ReactNode;
  /** Shows a drop that failed to resolve or that its target refused (once per drop). */
  onDropFailure: (error: unknown) => void;
}

type KitState = "loaded" | "loading" | "failed";

export function DragLayer({ children, fallback = null, onDropFailure }: DragLayerProps) {
  const [state, setState] = useState<KitState>(() => (dragKit.loaded() ? "loaded" : "loading"));
  useEffect(() => {
    if (state !== "loading") return;
    let live = true;
    dragKit.load().then(
      () => live && setState("loaded"),
      (failure: unknown) => {
        console.warn("The drag kit could not be loaded", failure);
        if (live) setState("failed");
      },
    );
    return () => {
      live = false;
    };
  }, [state]);
  const kit = dragKit.loaded();
  if (kit) return <kit.DragDropProvider onDropFailure={onDropFailure}>{children}</kit.DragDropProvider>;
  return state === "failed" ? children : fallback;
}
