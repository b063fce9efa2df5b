// A form label: its control's id, a colour and a size, muted content before and after the text, a
// "*" for a required field or "(optional)" for one that is not.
import { cva, type VariantProps } from "class-variance-authority";
import type { LabelHTMLAttributes, ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "./cn";

const labelVariants = cva("inline-flex items-center gap-1.5 font-medium leading-none", {
  variants: {
    variant: {
      default: "text-foreground",
      muted: "text-muted-foreground",
      destructive: "text-destructive",
      success: "text-success",
    },
    size: { sm: "text-xs", default: "text-sm", lg: "text-base" },
  },
  defaultVariants: { variant: "default", size: "default" },
});

const smallerOf = { sm: "text-[0.625rem]", default: "text-xs", lg: "text-sm" } as const;

export interface LabelProps extends Omit<LabelHTMLAttributes<HTMLLabelElement>, "htmlFor">, VariantProps<typeof labelVariants> {
  /** The id of the control it labels. */
  htmlFor?: string;
  before?: ReactNode;
  after?: ReactNode;
  required?: boolean;
  optional?: boolean;
  disabled?: boolean;
}

export function Label({ variant, size, before, after, required = false, optional = false, disabled = false, className, children, ...props }: LabelProps) {
  const t = useTranslator("common.ui");
  return (
    <label
      {...props}
      aria-disabled={disabled || undefined}
      className={cn(labelVariants({ variant, size }), disabled && "cursor-not-allowed opacity-50", className)}
    >
      {before !== undefined && <span className="text-muted-foreground">{before}</span>}
      {children}
      {required && (
        <span className="text-destructive" aria-hidden="true">
          *
        </span>
      )}
      {!required && optional && <span className={cn("font-normal text-muted-foreground", smallerOf[size ?? "default"])}>{t("optional")}</span>}
      {after !== undefined && <span className="text-muted-foreground">{after}</span>}
    </label>
  );
}

Label.displayName = "Label";
