// The modal dialog: open state in `Dialog`, the panel in `DialogContent` (a dismiss layer, a
// focus trap and a scroll lock while open, rendered into the portal over a backdrop). A panel
// that is kept mounted stays in the page while closed, undrawn, so opening it again only shows
// and focuses what is already laid out.
import { cva } from "class-variance-authority";
import { X } from "lucide-react";
import { createContext, useContext, useId, useMemo, useRef, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "./cn";
import { useControllableState } from "./controllable-state";
import { useDismissLayer } from "./dismiss-layer";
import { useFocusTrap, type InitialFocus } from "./focus-trap";
import { Portal } from "./portal";
import { useScrollLock } from "./scroll-lock";

interface DialogState {
  open: boolean;
  setOpen: (open: boolean) => void;
}

const DialogContext = createContext<DialogState | null>(null);

function useDialog(): DialogState {
  const state = useContext(DialogContext);
  if (!state) throw new Error("Dialog parts must be inside <Dialog>.");
  return state;
}

export interface DialogProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

export function Dialog({ open, defaultOpen = false, onOpenChange, children }: DialogProps) {
  const [value, setOpen] = useControllableState({ value: open, defaultValue: defaultOpen, onChange: onOpenChange });
  // The same object while neither changes: a new one would make React look through the whole
  // dialog for the parts that read it on every render of the dialog's owner.
  const state = useMemo(() => ({ open: value, setOpen }), [value, setOpen]);
  return <DialogContext.Provider value={state}>{children}</DialogContext.Provider>;
}

/** The first control that takes focus, leaving out the corner close button. */
const defaultInitialFocus =
  'input:not([disabled]):not([tabindex="-1"]), select:not([disabled]):not([tabindex="-1"]), textarea:not([disabled]):not([tabindex="-1"]), button:not([disabled]):not([tabindex="-1"]):not([data-zuno-part="close"]), a[href]:not([tabindex="-1"]), [tabindex]:not([tabindex="-1"]):not([data-zuno-part="close"])';

const panelVariants = cva(
  "fixed z-(--z-modal) flex flex-col gap-4 overflow-auto border border-border bg-popover p-6 text-popover-foreground shadow-lg focus:outline-none",
  {
    variants: {
      placement: {
        center: "left-1/2 top-1/2 -translate-x-1/2 -translate-y-1/2 w-full max-h-[calc(100vh-2rem)] rounded-lg animate-ui-pop-in",
        right: "inset-y-0 right-0 h-full w-[24rem] max-w-full animate-ui-slide-in-right",
        left: "inset-y-0 left-0 h-full w-[24rem] max-w-full animate-ui-slide-in-left",
        top: "inset-x-0 top-0 max-h-[80vh] animate-ui-slide-in-top",
        bottom: "inset-x-0 bottom-0 max-h-[80vh] animate-ui-slide-in-bottom",
      },
      size: { sm: "", md: "", lg: "", xl: "" },
    },
    compoundVariants: [
      { placement: "center", size: "sm", class: "max-w-[min(24rem,calc(100vw-2rem))]" },
      { placement: "center", size: "md", class: "max-w-[min(28rem,calc(100vw-2rem))]" },
      { placement: "center", size: "lg", class: "max-w-[min(42rem,calc(100vw-2rem))]" },
      { placement: "center", size: "xl", class: "max-w-[min(56rem,calc(100vw-2rem))]" },
    ],
    defaultVariants: { placement: "center", size: "md" },
  },
);

export interface DialogContentProps {
  title: ReactNode;
  hideTitle?: boolean;
  description?: ReactNode;
  role?: "dialog" | "alertdialog";
  initialFocus?: InitialFocus;
  hideClose?: boolean;
  placement?: "center" | "right" | "left" | "top" | "bottom";
  size?: "sm" | "md" | "lg" | "xl";
  zuno?: string;
  className?: string;
  /** Extra attributes of the panel (such as `data-shortcuts`). */
  panelProps?: Record<string, string>;
  /** Keeps the panel and its children in the page while closed: not drawn, not hit and not modal.
   * Its children stay as they are, so a control of theirs leaves the Tab order while it is closed. */
  keepMounted?: boolean;
  children?: ReactNode;
}

export function DialogContent({
  title,
  hideTitle = false,
  description,
  role = "dialog",
  initialFocus,
  hideClose = false,
  placement = "center",
  size = "md",
  zuno = "dialog",
  className,
  panelProps,
  keepMounted = false,
  children,
}: DialogContentProps) {
  const { open, setOpen } = useDialog();
  if (!open && !keepMounted) return null;
  return (
    <DialogPanel
      {...{ title, hideTitle, description, role, initialFocus, hideClose, placement, size, zuno, className, panelProps, children, open }}
      close={() => setOpen(false)}
    />
  );
}

function DialogPanel({
  title,
  hideTitle,
  description,
  role,
  initialFocus,
  hideClose,
  placement,
  size,
  zuno,
  className,
  panelProps,
  children,
  open,
  close,
}: Required<Omit<DialogContentProps, "className" | "panelProps" | "children" | "description" | "initialFocus" | "keepMounted">> &
  Pick<DialogContentProps, "className" | "panelProps" | "children" | "description" | "initialFocus"> & { open: boolean; close: () => void }) {
  const t = useTranslator("common.ui");
  const panel = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  useDismissLayer({ enabled: open, onDismiss: close, insideRefs: [panel], closeOnOutsidePress: role !== "alertdialog" });
  useFocusTrap(panel, { active: open, initialFocus: initialFocus ?? defaultInitialFocus });
  useScrollLock(open);
  // A closed kept panel stays styled and laid out but is not drawn or hit (clipped away and
  // transparent), is hidden from assistive technology, and is not modal, so the page's shortcuts
  // still apply; its corner close button leaves the Tab order. Only the panel's own properties change, none its children inherit, so opening it
  // again restyles the panel alone; its entrance animation starts again. Its backdrop stays laid
  // out too, only not drawn: WebKit takes tens of milliseconds to give a window-sized fixed box
  // its place again, which a closed backdrop taken out of the layout made each opening wait for.
  // The closed panel is marked, so that a theme change can leave its contents unstyled until the
  // page is idle.
  const closed = open ? undefined : "animate-none opacity-0 [clip-path:inset(50%)]";
  const overlayClosed = open ? undefined : "invisible animate-none";
  return (
    <Portal>
      <div data-zuno={`${zuno}-overlay`} className={cn("fixed inset-0 z-(--z-overlay) bg-overlay animate-ui-fade-in", overlayClosed)} />
      <div
        ref={panel}
        data-zuno={zuno}
        role={role}
        aria-modal={open ? "true" : undefined}
        aria-hidden={open ? undefined : "true"}
        data-kept-closed={open ? undefined : ""}
        aria-labelledby={titleId}
        aria-describedby={description !== undefined ? descriptionId : undefined}
        className={cn(panelVariants({ placement, size }), className, closed)}
        {...panelProps}
      >
        <div className="flex flex-col gap-1.5 pr-8">
          <h2 id={titleId} data-zuno-part="title" className={cn("text-lg font-semibold font-display", hideTitle && "sr-only")}>
            {title}
          </h2>
          {description !== undefined && (
            <p id={descriptionId} data-zuno-part="description" className="text-sm text-muted-foreground">
              {description}
            </p>
          )}
        </div>
        {children}
        {!hideClose && (
          <button
            type="button"
            data-zuno-part="close"
            aria-label={t("close")}
            tabIndex={open ? undefined : -1}
            onClick={close}
            className="absolute right-4 top-4 rounded-sm p-1 opacity-70 hover:opacity-100 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <X size={16} aria-hidden="true" />
          </button>
        )}
      </div>
    </Portal>
  );
}

export function DialogFooter({ children, className }: { children: ReactNode; className?: string }) {
  useDialog();
  return (
    <div data-zuno-part="footer" className={cn("flex flex-wrap justify-end gap-2", className)}>
      {children}
    </div>
  );
}
