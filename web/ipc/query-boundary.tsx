// The state wrapper of every data-driven screen: loading (after the busy delay), error with an
// optional retry, empty, or the content, each drawn in a full-size container that fades in.
import { AlertCircle, Inbox } from "lucide-react";
import type { ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { effectiveSeverity, errorText } from "./error-text";
import { Button } from "../ui/button";
import { useDelayedVisibility } from "../ui/delayed-visibility";
import { Spinner } from "../ui/spinner";

export interface QueryBoundaryProps {
  isLoading?: boolean;
  isError?: boolean;
  error?: unknown;
  onRetry?: () => void;
  isRetrying?: boolean;
  loadingComponent?: ReactNode;
  errorComponent?: ReactNode;
  isEmpty?: boolean;
  emptyComponent?: ReactNode;
  children?: ReactNode;
}

function Frame({ children }: { children?: ReactNode }) {
  return <div className="flex size-full flex-col animate-fade-in">{children}</div>;
}

export function QueryBoundary({
  isLoading = false,
  isError = false,
  error,
  onRetry,
  isRetrying = false,
  loadingComponent,
  errorComponent,
  isEmpty = false,
  emptyComponent,
  children,
}: QueryBoundaryProps) {
  const t = useTranslator("components.query_boundary");
  const busyShown = useDelayedVisibility(isLoading);
  if (isLoading || busyShown) {
    if (!busyShown) return <Frame />;
    return (
      <Frame>
        {loadingComponent ?? (
          <div className="flex flex-1 items-center justify-center">
            <Spinner size={40} className="text-muted-foreground" />
          </div>
        )}
      </Frame>
    );
  }
  if (isError) {
    return (
      <Frame>
        {errorComponent ?? (
          <div
            role="alert"
            data-zuno="query-boundary"
            data-zuno-part="error"
            data-severity={effectiveSeverity(error)}
            className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center"
          >
            <AlertCircle size={32} aria-hidden="true" className="text-destructive" />
            <h2 data-zuno-part="title" className="text-lg font-semibold">
              {t("error_title")}
            </h2>
            <p data-zuno-part="message" className="max-w-md text-sm text-muted-foreground">
              {errorText(error, { key: "constants.error.generic_error_message" })}
            </p>
            {onRetry && (
              <Button variant="outline" onClick={onRetry} disabled={isRetrying} isLoading={isRetrying}>
                {t("retry")}
              </Button>
            )}
          </div>
        )}
      </Frame>
    );
  }
  if (isEmpty) {
    return (
      <Frame>
        {emptyComponent ?? (
          <div className="flex flex-1 flex-col items-center justify-center gap-3 text-muted-foreground">
            <Inbox size={32} aria-hidden="true" className="animate-pulse" />
            <p className="text-sm">{t("no_records_found")}</p>
          </div>
        )}
      </Frame>
    );
  }
  return <Frame>{children}</Frame>;
}
