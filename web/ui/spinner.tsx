// The busy arc shared by buttons, fields and placeholders.
import { LoaderCircle } from "lucide-react";

import { cn } from "./cn";

export function Spinner({ className, size = 16 }: { className?: string; size?: number }) {
  return <LoaderCircle aria-hidden="true" size={size} className={cn("animate-spin shrink-0", className)} />;
}
