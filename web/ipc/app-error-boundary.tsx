// The last-resort screen: a rendering failure anywhere below replaces the page with an alert
// that only a reload leaves. The toasts stand outside it and keep working.
import { Component, type ErrorInfo, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { ErrorActions } from "./error-actions";
import { errorText } from "./error-text";
import { genericErrorKey } from "./present-error";
import { uiLog } from "./ui-log";

interface BoundaryState {
  caught: boolean;
  error: unknown;
  componentStack: string | null;
}

export class AppErrorBoundary extends Component<{ children: ReactNode }, BoundaryState> {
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
    return <BoundaryScreen error={this.state.error} componentStack={this.state.componentStack} />;
  }
}

function BoundaryScreen({ error, componentStack }: { error: unknown; componentStack: string | null }) {
  const t = useTranslator("components.error_feedback");
  return (
    <div role="alert" data-zuno="app-error-boundary" className="fixed inset-0 flex items-center justify-center bg-background p-6 text-foreground">
      <div className="flex max-w-lg flex-col gap-4">
        <h1 className="font-display text-2xl font-semibold">{t("boundary_title")}</h1>
        <p className="text-muted-foreground">{t("boundary_description")}</p>
        <p className="text-sm">{errorText(error, { key: genericErrorKey })}</p>
        {/* No report handler until the contact panel comes: ErrorActions then shows no Report. */}
        <ErrorActions error={error} componentStack={componentStack} focusReload />
      </div>
    </div>
  );
}
