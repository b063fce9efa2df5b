// The frame of every compact player: fills the window with a thin border, selects no text, moves
// the window on a primary press on its empty part and returns to the full window on a double
// click there. Presses on the controls (and anything under `data-no-drag`) stay theirs.
import type { MouseEvent, ReactNode } from "react";

import { isDragTarget } from "../app/shell/title-bar-drag";
import { layoutModeStore } from "../ipc/layout-mode-store";
import { windowApi } from "../ipc/window-api";
import { cn } from "../ui/cn";
import type { LayoutMode } from "../ipc/generated/wire-types";

export interface MiniPlayerFrameProps {
  layout: LayoutMode;
  className?: string;
  children: ReactNode;
}

export function MiniPlayerFrame({ layout, className, children }: MiniPlayerFrameProps) {
  const onMouseDown = (event: MouseEvent<HTMLElement>) => {
    if (event.button !== 0 || !isDragTarget(event.target)) return;
    if (event.detail === 2) void layoutModeStore.getState().setLayout("full");
    else void windowApi.startDrag();
  };
  return (
    <div
      data-zuno="mini-player"
      data-layout={layout}
      onMouseDown={onMouseDown}
      className={cn("group/mini relative h-full w-full overflow-hidden border border-border bg-background text-foreground select-none", className)}
    >
      {children}
    </div>
  );
}
