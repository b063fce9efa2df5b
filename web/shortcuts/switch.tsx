// A two-state button, controlled or not. The caller's click handler runs first and may cancel
// the toggle by preventing the click's default.
import type { MouseEvent } from "react";

import { cn } from "../ui/cn";
import { useControllableState } from "../ui/controllable-state";

export interface SwitchProps {
  checked?: boolean;
  defaultChecked?: boolean;
  onCheckedChange?: (checked: boolean) => void;
  onClick?: (event: MouseEvent<HTMLButtonElement>) => void;
  disabled?: boolean;
  size?: "sm" | "md";
  id?: string;
  "aria-label"?: string;
  "aria-labelledby"?: string;
  "aria-describedby"?: string;
  zuno?: string;
  /** A marker beside `data-zuno` for a switch among several of one kind. */
  "data-feature"?: string;
  className?: string;
}

export function Switch({
  checked,
  defaultChecked = false,
  onCheckedChange,
  onClick,
  disabled = false,
  size = "md",
  zuno = "switch",
  className,
  ...aria
}: SwitchProps) {
  const [on, setOn] = useControllableState({ value: checked, defaultValue: defaultChecked, onChange: onCheckedChange });
  const state = on ? "checked" : "unchecked";
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      disabled={disabled}
      data-zuno={zuno}
      data-state={state}
      onClick={(event) => {
        onClick?.(event);
        if (!event.defaultPrevented) setOn(!on);
      }}
      className={cn(
        "inline-flex shrink-0 items-center rounded-full border-2 border-transparent transition-colors duration-(--duration-fast) focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:cursor-not-allowed disabled:opacity-50",
        on ? "bg-primary" : "bg-input",
        size === "sm" ? "h-4 w-7" : "h-5 w-9",
        className,
      )}
      {...aria}
    >
      <span
        data-zuno-part="thumb"
        data-state={state}
        className={cn(
          "pointer-events-none block rounded-full bg-background shadow-sm transition-transform duration-(--duration-fast)",
          size === "sm" ? "size-3" : "size-4",
          on ? (size === "sm" ? "translate-x-3" : "translate-x-4") : "translate-x-0",
        )}
      />
    </button>
  );
}
