// A tooltip around one element: after a delay when a mouse rests on it, at once on keyboard
// focus; closed by leaving, blur, Escape or any press.
import { cloneElement, useEffect, useMemo, useId, useRef, useState, type FocusEvent, type PointerEvent, type ReactNode, type RefObject } from "react";

import type { Align, Side } from "./floating-position";
import { Portal } from "./portal";
import { mergeProps, onlyElement } from "./slot";
import { useFloatingPosition } from "./use-floating-position";

export const tooltipDelayMs = 500;

/** The one pending delayed opening of a tooltip. */
export class PendingOpen {
  private timer: ReturnType<typeof setTimeout> | undefined;

  schedule(open: () => void, delay: number): void {
    this.cancel();
    this.timer = setTimeout(open, delay);
  }

  cancel(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
  }
}

export interface TooltipProps {
  content: ReactNode;
  side?: Side;
  align?: Align;
  delay?: number;
  children: ReactNode;
}

export function Tooltip({ content, side = "top", align = "center", delay = tooltipDelayMs, children }: TooltipProps) {
  const [open, setOpen] = useState(false);
  // The element is held in one box for the tooltip's life, not in state: setting state on mount
  // would draw every tooltip's child a second time (a list of icon buttons mounts many).
  const [anchor] = useState<RefObject<HTMLElement | null>>(() => ({ current: null }));
  const [pending] = useState(() => new PendingOpen());
  const id = useId();
  const child = onlyElement(children, "Tooltip");
  const empty = content === undefined || content === null || content === false || content === "";

  useEffect(() => () => pending.cancel(), [pending]);
  useEffect(() => {
    if (!open) return;
    const close = (event: Event) => {
      if (event instanceof KeyboardEvent && event.key !== "Escape") return;
      pending.cancel();
      setOpen(false);
    };
    window.addEventListener("keydown", close, true);
    window.addEventListener("pointerdown", close, true);
    return () => {
      window.removeEventListener("keydown", close, true);
      window.removeEventListener("pointerdown", close, true);
    };
  }, [open, pending]);

  const hide = () => {
    pending.cancel();
    setOpen(false);
  };
  const label = child.props["aria-label"];
  const describes = open && !empty && !(typeof content === "string" && content === label);
  const own = {
    ref: anchor,
    "aria-describedby": describes ? id : undefined,
    onPointerEnter: (event: PointerEvent<HTMLElement>) => {
      if (event.pointerType === "touch" || empty) return;
      pending.schedule(() => setOpen(true), delay);
    },
    onPointerLeave: hide,
    onPointerDown: hide,
    onFocus: (event: FocusEvent<HTMLElement>) => {
      if (!empty && event.currentTarget.matches(":focus-visible")) {
        pending.cancel();
        setOpen(true);
      }
    },
    onBlur: hide,
  };
  return (
    <>
      {cloneElement(child, mergeProps(own, child.props))}
      {open && !empty && (
        <TooltipBubble id={id} anchorRef={anchor} side={side} align={align}>
          {content}
        </TooltipBubble>
      )}
    </>
  );
}

export interface TooltipBubbleProps {
  id?: string;
  /** The element the bubble sits beside, given as an element or as a ref to one. */
  anchor?: HTMLElement | null;
  anchorRef?: RefObject<HTMLElement | null>;
  side: Side;
  align: Align;
  children: ReactNode;
}

export function TooltipBubble({ id, anchor = null, anchorRef: givenRef, side, align, children }: TooltipBubbleProps) {
  const bubble = useRef<HTMLDivElement>(null);
  const ownRef = useMemo(() => ({ current: anchor }), [anchor]);
  const anchorRef = givenRef ?? ownRef;
  const used = useFloatingPosition({ open: true, floatingRef: bubble, anchorRef, side, align, offset: 6 });
  return (
    <Portal>
      <div
        ref={bubble}
        id={id}
        role="tooltip"
        data-zuno="tooltip"
        data-side={used}
        className="pointer-events-none fixed left-0 top-0 z-(--z-tooltip) max-w-xs rounded-md bg-foreground px-2 py-1 text-xs text-background shadow-md animate-ui-pop-in"
      >
        {children}
      </div>
    </Portal>
  );
}
