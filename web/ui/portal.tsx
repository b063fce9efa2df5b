// The one element at the end of the body that overlays render into, made by the first overlay.
import type { ReactNode } from "react";
import { createPortal } from "react-dom";

export const portalRootId = "zuno-portal-root";

export function portalRoot(): HTMLElement {
  const found = document.getElementById(portalRootId);
  if (found) return found;
  const root = document.createElement("div");
  root.id = portalRootId;
  root.dataset.zuno = "portal-root";
  document.body.appendChild(root);
  return root;
}

export function Portal({ children }: { children: ReactNode }) {
  return createPortal(children, portalRoot());
}
