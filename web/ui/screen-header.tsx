// The head of a screen: an optional eyebrow, the single-line title, a description and actions.
import type { ReactNode, Ref } from "react";

import { cn } from "./cn";

export interface ScreenHeaderProps {
  title: ReactNode;
  description?: ReactNode;
  descriptionLive?: boolean;
  eyebrow?: ReactNode;
  actions?: ReactNode;
  /** The title's text, shown as its tooltip (for titles cut short). */
  titleTooltip?: string;
  /** Makes the title focusable from code. */
  titleRef?: Ref<HTMLHeadingElement>;
  flush?: boolean;
}

export function ScreenHeader({ title, description, descriptionLive = false, eyebrow, actions, titleTooltip, titleRef, flush = false }: ScreenHeaderProps) {
  return (
    <header data-zuno="screen-header" data-zuno-part="header" className={cn("flex min-h-14 items-center gap-4 py-3", !flush && "px-6")}>
      <div className="flex min-w-0 flex-1 flex-col">
        {eyebrow !== undefined && <div className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{eyebrow}</div>}
        <h1
          ref={titleRef}
          tabIndex={titleRef ? -1 : undefined}
          title={titleTooltip}
          className="truncate font-display text-2xl font-semibold focus:outline-none"
        >
          {title}
        </h1>
        {description !== undefined && (
          <p aria-live={descriptionLive ? "polite" : undefined} className="truncate text-sm text-muted-foreground">
            {description}
          </p>
        )}
      </div>
      {actions !== undefined && (
        <div data-zuno-part="actions" className="flex shrink-0 items-center gap-2">
          {actions}
        </div>
      )}
    </header>
  );
}
