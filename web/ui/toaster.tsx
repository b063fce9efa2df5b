// The toasts' viewport: a polite live region at one corner or edge showing the newest toasts,
// each sliding in and out from that side.
import { AlertCircle, AlertTriangle, CheckCircle2, Info, X } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { cn } from "./cn";
import { Portal } from "./portal";
import { dismissToast, toastStore, type Toast, type ToastVariant } from "./toast-store";

export type ToasterPosition = "top-left" | "top-center" | "top-right" | "bottom-left" | "bottom-center" | "bottom-right";

const placements: Record<ToasterPosition, string> = {
  "top-left": "top-4 left-4 items-start",
  "top-center": "top-4 left-1/2 -translate-x-1/2 items-center",
  "top-right": "top-4 right-4 items-end",
  "bottom-left": "bottom-4 left-4 items-start",
  "bottom-center": "bottom-4 left-1/2 -translate-x-1/2 items-center",
  "bottom-right": "bottom-4 right-4 items-end",
};

/** The edge toasts slide from: the side for corners, top or bottom for the centred edges. */
function slideEdge(position: ToasterPosition): "left" | "right" | "top" | "bottom" {
  if (position.endsWith("left")) return "left";
  if (position.endsWith("right")) return "right";
  return position.startsWith("top") ? "top" : "bottom";
}

const motion = {
  left: ["animate-toast-in-left", "animate-toast-out-left"],
  right: ["animate-toast-in-right", "animate-toast-out-right"],
  top: ["animate-toast-in-top", "animate-toast-out-top"],
  bottom: ["animate-toast-in-bottom", "animate-toast-out-bottom"],
} as const;

const stripes: Record<ToastVariant, string> = {
  default: "border-l-border",
  success: "border-l-success",
  error: "border-l-destructive",
  warning: "border-l-warning",
  info: "border-l-info",
};

const iconClass = "mt-0.5 shrink-0";

function VariantIcon({ variant }: { variant: ToastVariant }) {
  switch (variant) {
    case "success":
      return <CheckCircle2 size={18} aria-hidden="true" className={cn(iconClass, "text-success")} />;
    case "error":
      return <AlertCircle size={18} aria-hidden="true" className={cn(iconClass, "text-destructive")} />;
    case "warning":
      return <AlertTriangle size={18} aria-hidden="true" className={cn(iconClass, "text-warning")} />;
    case "info":
      return <Info size={18} aria-hidden="true" className={cn(iconClass, "text-info")} />;
    case "default":
      return null;
  }
}

function ToastView({ entry, edge }: { entry: Toast; edge: keyof typeof motion }) {
  const t = useTranslator("common.ui");
  const [enter, exit] = motion[edge];
  return (
    <div
      role="alert"
      data-zuno="toast"
      data-variant={entry.variant}
      className={cn(
        "pointer-events-auto flex w-[22rem] max-w-[calc(100vw-2rem)] gap-3 rounded-md border border-l-4 border-border bg-popover p-3 text-sm text-popover-foreground shadow-lg",
        stripes[entry.variant],
        entry.closing ? exit : enter,
      )}
    >
      <VariantIcon variant={entry.variant} />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="font-medium">{entry.message}</div>
        {entry.description !== undefined && <div className="text-muted-foreground">{entry.description}</div>}
        {entry.action && (
          <button
            type="button"
            data-zuno="button"
            onClick={entry.action.onClick}
            className="self-start rounded-sm text-sm font-medium text-primary hover:underline focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            {entry.action.label}
          </button>
        )}
      </div>
      <button
        type="button"
        aria-label={t("dismiss")}
        onClick={() => dismissToast(entry.id)}
        className="self-start rounded-sm p-0.5 opacity-70 hover:opacity-100 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}

export function Toaster({ position = "bottom-right", limit = 5 }: { position?: ToasterPosition; limit?: number }) {
  const t = useTranslator("common.ui");
  const toasts = useStore(toastStore, (state) => state.toasts);
  const shown = limit > 0 ? toasts.slice(-limit) : [];
  const edge = slideEdge(position);
  return (
    <Portal>
      <section
        aria-live="polite"
        aria-label={t("notifications")}
        className={cn("pointer-events-none fixed z-(--z-toast) flex gap-2", position.startsWith("top") ? "flex-col" : "flex-col-reverse", placements[position])}
      >
        {shown.map((entry) => (
          <ToastView key={entry.id} entry={entry} edge={edge} />
        ))}
      </section>
    </Portal>
  );
}
