// A placeholder shape while content loads, hidden from assistive technology.
import { cn } from "./cn";

export interface SkeletonProps {
  animation?: "pulse" | "shimmer" | "none";
  shape?: "rectangle" | "circle" | "pill" | "text";
  width?: number | string;
  height?: number | string;
  className?: string;
}

const shapes = { rectangle: "rounded-md", circle: "rounded-full", pill: "rounded-full", text: "h-4 w-full rounded-sm" };
const animations = { pulse: "animate-pulse", shimmer: "shimmer", none: "" };

export function Skeleton({ animation = "pulse", shape = "rectangle", width, height, className }: SkeletonProps) {
  return <div aria-hidden="true" data-zuno="skeleton" style={{ width, height }} className={cn("bg-muted", shapes[shape], animations[animation], className)} />;
}
