// The last-resort screen: a rendering failure anywhere below replaces the page with an alert
// that only a reload leaves. The toasts stand outside it and keep working.
import { Component, useState, type ErrorInfo, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { ErrorActions } from "./error-actions";
import { errorText, reportableCode } from "./error-text";
import { genericErrorKey } from "./present-error";
import { uiLog } from "./ui-log";

interface BoundaryState {
  caught: boolean;
  error: unknown;
  componentStack: string | null;
}

export interface AppErrorBoundaryProps {
  children: ReactNode;
  /** The contact panel shown below the actions when the user asks to report (kind "problem"). */
  reportPanel?: (errorCode: string | null) => ReactNode;
}

export class AppErrorBoundary extends Component<AppErrorBoundaryProps, BoundaryState> {
  override state: BoundaryState = { caught: false, error: null, componentStack: null };

  static getDerivedStateFromError(error: unknown): Partial<BoundaryState> {
    return { caught: true, error };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    uiLog.error("Unhandled render error", error, info.componentStack);
    this.setState({ componentStack: info.componentStack ?? null });
  }

  override render(): ReactNode {
    if (!this.state.caught) return this.props.children;
    return <BoundaryScreen error={this.state.error} componentStack={this.state.componentStack} reportPanel={this.props.reportPanel} />;
  }
}

interface BoundaryScreenProps {
  error: unknown;
  componentStack: string | null;
  reportPanel?: (errorCode: string | null) => ReactNode;
}

function BoundaryScreen({ error, componentStack, reportPanel }: BoundaryScreenProps) {
  const t = useTranslator("components.error_feedback");
  const [reporting, setReporting] = useState(false);
  return (
    <div role="alert" data-zuno="app-error-boundary" className="fixed inset-0 flex items-center justify-center bg-background p-6 text-foreground">
      <div className="flex max-h-full max-w-2xl flex-col gap-4 overflow-y-auto">
        <h1 className="font-display text-2xl font-semibold">{t("boundary_title")}</h1>
        <p className="text-muted-foreground">{t("boundary_description")}</p>
        <p className="text-sm">{errorText(error, { key: genericErrorKey })}</p>
        <ErrorActions
          error={error}
          componentStack={componentStack}
          focusReload
          onReport={reportPanel ? () => setReporting((shown) => !shown) : undefined}
        />
        {reporting && reportPanel?.(reportableCode(error))}
      </div>
    </div>
  );
}
