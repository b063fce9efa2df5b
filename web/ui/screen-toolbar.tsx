// A screen's toolbar: its filters at the start, the view controls at the end.
import type { ReactNode } from "react";

import { cn } from "./cn";

export function ScreenToolbar({ start, children, flush = false }: { start?: ReactNode; children?: ReactNode; flush?: boolean }) {
  return (
    <div data-zuno="screen-toolbar" data-zuno-part="filters" className={cn("flex flex-wrap items-center gap-2 py-2", !flush && "px-6")}>
      <div className="flex min-w-0 flex-1 flex-wrap items-center gap-2">{start}</div>
      {children !== undefined && (
        <div data-zuno-part="view" className="flex shrink-0 items-center gap-2">
          {children}
        </div>
      )}
    </div>
  );
}
