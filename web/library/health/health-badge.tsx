// A small status badge of the health screen, in one of the theme's status colours.
import type { ReactNode } from "react";

import { cn } from "../../ui/cn";

export type BadgeTone = "warning" | "info" | "secondary" | "success" | "destructive";

const toneClass: Record<BadgeTone, string> = {
  warning: "bg-warning/15 text-warning",
  info: "bg-info/15 text-info",
  secondary: "bg-secondary text-secondary-foreground",
  success: "bg-success/15 text-success",
  destructive: "bg-destructive/15 text-destructive",
};

export function HealthBadge({ tone, children }: { tone: BadgeTone; children: ReactNode }) {
  return (
    <span data-tone={tone} className={cn("inline-flex items-center rounded-full px-2 py-0.5 text-xs font-medium tabular-nums", toneClass[tone])}>
      {children}
    </span>
  );
}
