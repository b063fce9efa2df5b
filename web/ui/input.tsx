// The text field: four looks shared with other fields, content inside at either end, and a busy
// arc in place of the end content.
import { cva, type VariantProps } from "class-variance-authority";
import type { InputHTMLAttributes, ReactNode, Ref } from "react";

import { cn } from "./cn";
import { Spinner } from "./spinner";

export const fieldVariants = cva(
  "flex w-full min-w-0 bg-transparent text-sm placeholder:text-muted-foreground disabled:cursor-not-allowed disabled:opacity-50 focus-within:outline-none",
  {
    variants: {
      variant: {
        default: "rounded-md border border-input bg-background focus-within:ring-2 focus-within:ring-ring",
        underlined: "rounded-none border-b border-input focus-within:border-primary",
        flat: "rounded-md bg-muted focus-within:ring-2 focus-within:ring-ring",
        outline: "rounded-md border-2 border-border focus-within:border-primary",
      },
    },
    defaultVariants: { variant: "default" },
  },
);

export interface InputProps extends InputHTMLAttributes<HTMLInputElement>, VariantProps<typeof fieldVariants> {
  start?: ReactNode;
  end?: ReactNode;
  isLoading?: boolean;
  ref?: Ref<HTMLInputElement>;
  "data-zuno"?: string;
}

export function Input({ variant, start, end, isLoading = false, className, ...props }: InputProps) {
  return (
    <div className={cn(fieldVariants({ variant }), "h-9 items-center gap-2 px-3", className)}>
      {start !== undefined && <span className="inline-flex shrink-0 text-muted-foreground">{start}</span>}
      <input data-zuno="input" aria-busy={isLoading || undefined} className="h-full min-w-0 flex-1 bg-transparent outline-none" {...props} />
      {isLoading ? <Spinner className="text-muted-foreground" /> : end !== undefined && <span className="inline-flex shrink-0">{end}</span>}
    </div>
  );
}
