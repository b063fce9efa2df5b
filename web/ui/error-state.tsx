// A block that says something failed: an alert icon in a tinted badge, a title, the message when
// there is one, and "Try again" when the caller can retry.
import { AlertCircle } from "lucide-react";
import type { ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "./button";
import { cn } from "./cn";

export interface ErrorStateProps {
  title?: ReactNode;
  message?: ReactNode;
  onRetry?: () => void;
  className?: string;
}

export function ErrorState({ title, message, onRetry, className }: ErrorStateProps) {
  const t = useTranslator("common.ui");
  return (
    <div role="alert" data-zuno="error-state" className={cn("flex flex-col items-center justify-center gap-3 p-8 text-center", className)}>
      <div data-zuno-part="icon" className="flex size-12 items-center justify-center rounded-full bg-destructive/15 text-destructive">
        <AlertCircle className="size-6" aria-hidden />
      </div>
      <h3 data-zuno-part="title" className="text-base font-semibold">
        {title ?? t("error_title")}
      </h3>
      {message !== undefined && (
        <p data-zuno-part="message" className="max-w-[24rem] text-sm text-muted-foreground">
          {message}
        </p>
      )}
      {onRetry && (
        <Button variant="outline" size="sm" onClick={onRetry}>
          {t("retry")}
        </Button>
      )}
    </div>
  );
}
