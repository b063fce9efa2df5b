// The page's button: variants, sizes, radius and effects as class variants; a busy state with a
// spinner; `asChild` gives the same look and behaviour to the one child element instead.
import { cva, type VariantProps } from "class-variance-authority";
import type { ButtonHTMLAttributes, ReactNode, Ref } from "react";

import { cn } from "./cn";
import { Slot } from "./slot";
import { Spinner } from "./spinner";

export const buttonVariants = cva(
  "group inline-flex items-center justify-center gap-2 whitespace-nowrap text-sm font-medium transition-colors duration-(--duration-fast) focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-50 [&_svg]:shrink-0",
  {
    variants: {
      variant: {
        default: "bg-primary text-primary-foreground hover:bg-primary/90",
        destructive: "bg-destructive text-destructive-foreground hover:bg-destructive/90",
        outline: "border border-input bg-background hover:bg-accent hover:text-accent-foreground",
        secondary: "bg-secondary text-secondary-foreground hover:bg-secondary/80",
        ghost: "hover:bg-accent hover:text-accent-foreground",
        link: "text-primary underline-offset-4 hover:underline",
        transparent: "bg-transparent hover:opacity-80",
      },
      size: {
        default: "h-9 px-4",
        sm: "h-8 px-3 text-xs",
        lg: "h-10 px-6",
        icon: "size-9",
        "icon-sm": "size-8",
        "icon-lg": "size-10",
      },
      radius: {
        theme: "rounded-md",
        none: "rounded-none",
        sm: "rounded-sm",
        md: "rounded-md",
        lg: "rounded-lg",
        xl: "rounded-xl",
        full: "rounded-full",
      },
      effect: {
        none: "",
        expandIcon: "",
        ringHover: "hover:ring-2 hover:ring-primary/60 hover:ring-offset-2",
      },
    },
    defaultVariants: { variant: "default", size: "default", radius: "theme", effect: "none" },
  },
);

export type ButtonVariants = VariantProps<typeof buttonVariants>;

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement>, ButtonVariants {
  asChild?: boolean;
  isLoading?: boolean;
  icon?: ReactNode;
  iconPlacement?: "left" | "right";
  ref?: Ref<HTMLButtonElement>;
  "data-zuno"?: string;
  "data-zuno-part"?: string;
}

const iconSizes = new Set(["icon", "icon-sm", "icon-lg"]);

export function Button({
  asChild = false,
  isLoading = false,
  icon,
  iconPlacement = "left",
  variant,
  size,
  radius,
  effect,
  className,
  type,
  children,
  ...props
}: ButtonProps) {
  const classes = cn(buttonVariants({ variant, size, radius, effect }), className);
  if (asChild) {
    return (
      <Slot data-zuno="button" className={classes} aria-busy={isLoading || undefined} {...props}>
        {children}
      </Slot>
    );
  }
  const iconOnly = iconSizes.has(size ?? "");
  const shownIcon =
    icon && effect === "expandIcon" ? (
      <span className="w-0 overflow-hidden opacity-0 transition-all duration-(--duration) group-hover:w-4 group-hover:opacity-100">{icon}</span>
    ) : (
      icon
    );
  return (
    <button data-zuno="button" type={type ?? "button"} className={classes} aria-busy={isLoading || undefined} {...props}>
      {iconOnly && isLoading ? (
        <Spinner />
      ) : (
        <>
          {iconPlacement === "left" && shownIcon}
          {children}
          {iconPlacement === "right" && shownIcon}
          {isLoading && <Spinner />}
        </>
      )}
    </button>
  );
}
