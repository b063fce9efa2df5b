// Key caps: one key (`Kbd`) and the caps of one binding side by side (`ShortcutKeys`).
import type { ReactNode } from "react";

import { cn } from "../ui/cn";
import { bindingKeyCaps } from "./binding";

export function Kbd({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <kbd
      data-zuno="kbd"
      className={cn("inline-flex min-w-5 items-center justify-center rounded-sm border border-border bg-muted px-1 font-mono text-[0.7rem] leading-5 text-muted-foreground", className)}
    >
      {children}
    </kbd>
  );
}

export function ShortcutKeys({ binding, className }: { binding: string; className?: string }) {
  return (
    <span data-zuno="shortcut-keys" className={cn("inline-flex items-center gap-0.5", className)}>
      {bindingKeyCaps(binding).map((cap, index) => (
        <Kbd key={index}>{cap}</Kbd>
      ))}
    </span>
  );
}
