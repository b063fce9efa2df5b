// A popup panel opened from a trigger: placed beside it, closed by Escape or a press outside
// both, focus kept inside while open and given back on close.
import { cloneElement, createContext, useContext, useId, useRef, type MouseEvent, type ReactNode, type RefObject } from "react";

import { cn } from "./cn";
import { useControllableState } from "./controllable-state";
import { useDismissLayer } from "./dismiss-layer";
import type { Align, Side } from "./floating-position";
import { useFocusTrap } from "./focus-trap";
import { Portal } from "./portal";
import { mergeProps, onlyElement } from "./slot";
import { useFloatingPosition } from "./use-floating-position";

interface PopoverState {
  open: boolean;
  setOpen: (open: boolean) => void;
  trigger: RefObject<HTMLElement | null>;
  contentId: string;
}

const PopoverContext = createContext<PopoverState | null>(null);

function usePopover(): PopoverState {
  const state = useContext(PopoverContext);
  if (!state) throw new Error("Popover parts must be inside <Popover>.");
  return state;
}

export interface PopoverProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

export function Popover({ open, defaultOpen = false, onOpenChange, children }: PopoverProps) {
  const [value, setOpen] = useControllableState({ value: open, defaultValue: defaultOpen, onChange: onOpenChange });
  const trigger = useRef<HTMLElement>(null);
  const contentId = useId();
  return <PopoverContext.Provider value={{ open: value, setOpen, trigger, contentId }}>{children}</PopoverContext.Provider>;
}

/** Whether the enclosing popover is open (for a panel drawn inside it). */
export function usePopoverOpen(): boolean {
  return usePopover().open;
}

export function PopoverTrigger({ children }: { children: ReactNode }) {
  const { open, setOpen, trigger, contentId } = usePopover();
  const child = onlyElement(children, "PopoverTrigger");
  const childClick = child.props.onClick as ((event: MouseEvent) => void) | undefined;
  const props = mergeProps({ ref: trigger, "aria-haspopup": "dialog", "aria-expanded": open, "aria-controls": open ? contentId : undefined }, child.props);
  props.onClick = (event: MouseEvent) => {
    childClick?.(event);
    if (!event.defaultPrevented) setOpen(!open);
  };
  return cloneElement(child, props);
}

export interface PopoverContentProps {
  side?: Side;
  align?: Align;
  offset?: number;
  label?: string;
  className?: string;
  children: ReactNode;
}

export function PopoverContent(props: PopoverContentProps) {
  const { open } = usePopover();
  if (!open) return null;
  return <OpenPopover {...props} />;
}

function OpenPopover({ side = "bottom", align = "start", offset = 6, label, className, children }: PopoverContentProps) {
  const { setOpen, trigger, contentId } = usePopover();
  const panel = useRef<HTMLDivElement>(null);
  useDismissLayer({ enabled: true, onDismiss: () => setOpen(false), insideRefs: [panel, trigger] });
  useFocusTrap(panel, { active: true });
  const used = useFloatingPosition({ open: true, floatingRef: panel, anchorRef: trigger, side, align, offset });
  return (
    <Portal>
      <div
        ref={panel}
        id={contentId}
        role="dialog"
        aria-label={label}
        data-zuno="popover"
        data-side={used}
        className={cn(
          "fixed left-0 top-0 z-(--z-popover) min-w-[12rem] rounded-md border border-border bg-popover p-3 text-popover-foreground shadow-md animate-ui-pop-in focus:outline-none",
          className,
        )}
      >
        {children}
      </div>
    </Portal>
  );
}
