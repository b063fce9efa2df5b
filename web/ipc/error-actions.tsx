// The row of actions under a failure: reload the page, report it (when the host can), copy the
// diagnostics text, close (when the host can).
import { useEffect, useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { error as errorToast, success } from "../ui/toast-store";
import { buildUiDiagnostics } from "./ui-diagnostics";
import { uiLog } from "./ui-log";

export interface ErrorActionsProps {
  error: unknown;
  componentStack?: string | null;
  onReport?: () => void;
  onClose?: () => void;
  /** Whether "Reload UI" takes the focus when the row appears. */
  focusReload?: boolean;
}

export async function copyErrorDetails(error: unknown, componentStack: string | null | undefined, t: (key: string) => string): Promise<void> {
  try {
    await navigator.clipboard.writeText(buildUiDiagnostics(error, componentStack));
    success(t("copied"));
  } catch (failure) {
    uiLog.warn("Copying the error details failed", failure);
    errorToast(t("copy_failed"));
  }
}

export function ErrorActions({ error, componentStack, onReport, onClose, focusReload = false }: ErrorActionsProps) {
  const t = useTranslator("components.error_feedback");
  const reload = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (focusReload) reload.current?.focus();
  }, [focusReload]);
  return (
    <div data-zuno-part="actions" className="flex flex-wrap gap-2">
      <Button ref={reload} onClick={() => window.location.reload()}>
        {t("reload")}
      </Button>
      {onReport && (
        <Button variant="outline" data-zuno-part="report" onClick={onReport}>
          {t("report")}
        </Button>
      )}
      <Button variant="outline" onClick={() => void copyErrorDetails(error, componentStack, t)}>
        {t("copy_diagnostics")}
      </Button>
      {onClose && (
        <Button variant="ghost" data-zuno-part="close" onClick={onClose}>
          {t("close")}
        </Button>
      )}
    </div>
  );
}
