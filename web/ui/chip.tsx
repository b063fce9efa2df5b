// A pill button, pressed while selected (a check mark then stands for its icon), with an
// optional remove button.
import { Check, X } from "lucide-react";
import type { ReactNode } from "react";

import { cn } from "./cn";

export interface ChipProps {
  selected?: boolean;
  onClick?: () => void;
  onRemove?: () => void;
  removeLabel?: string;
  icon?: ReactNode;
  /** Whether a selected chip shows the check mark in place of its icon (default true). */
  showCheck?: boolean;
  title?: string;
  className?: string;
  children: ReactNode;
}

export function Chip({ selected, onClick, onRemove, removeLabel, icon, showCheck = true, title, className, children }: ChipProps) {
  const shownIcon = selected && showCheck ? <Check size={14} aria-hidden="true" /> : icon;
  return (
    <span className="inline-flex items-center">
      <button
        type="button"
        data-zuno="chip"
        data-state={selected ? "selected" : undefined}
        aria-pressed={selected}
        title={title}
        onClick={onClick}
        className={cn(
          "inline-flex h-8 items-center gap-1.5 rounded-full border border-border px-3 text-sm transition-colors duration-(--duration-fast) hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
          selected && "border-primary bg-primary/15 text-foreground",
          onRemove && "rounded-r-none pr-2",
          className,
        )}
      >
        {shownIcon}
        {children}
      </button>
      {onRemove && (
        <button
          type="button"
          data-zuno-part="remove"
          aria-label={removeLabel}
          onClick={onRemove}
          className="inline-flex h-8 items-center rounded-r-full border border-l-0 border-border px-2 hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <X size={12} aria-hidden="true" />
        </button>
      )}
    </span>
  );
}
