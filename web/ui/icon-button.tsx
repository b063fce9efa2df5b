// A button that shows only an icon: its label is its accessible name and its tooltip.
import type { ReactNode, Ref } from "react";

import { Button, type ButtonProps } from "./button";
import type { Side } from "./floating-position";
import { Tooltip } from "./tooltip";

const sizes = { sm: "icon-sm", md: "icon", lg: "icon-lg" } as const;

export interface IconButtonProps extends Omit<ButtonProps, "size" | "children"> {
  label: string;
  size?: "sm" | "md" | "lg";
  tooltipSide?: Side;
  children: ReactNode;
  ref?: Ref<HTMLButtonElement>;
}

export function IconButton({ label, size = "md", variant = "ghost", tooltipSide = "top", children, ...props }: IconButtonProps) {
  return (
    <Tooltip content={label} side={tooltipSide}>
      <Button {...props} variant={variant} size={sizes[size]} aria-label={label}>
        {children}
      </Button>
    </Tooltip>
  );
}
