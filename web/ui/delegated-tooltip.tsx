// One tooltip for a whole list: every element inside the container marked `data-tooltip` shows
// its `aria-label` as the tooltip, with the timing and closing rules of `Tooltip`, but nothing is
// mounted per element until a pointer rests on one or the keyboard focuses it. Long lists use
// this so that a row costs no tooltip of its own.
import { useEffect, useState, type RefObject } from "react";

import { PendingOpen, TooltipBubble, tooltipDelayMs } from "./tooltip";

const marked = "[data-tooltip]";

function markedTarget(target: EventTarget | null, container: HTMLElement): HTMLElement | null {
  if (!(target instanceof Element)) return null;
  const element = target.closest<HTMLElement>(marked);
  return element && container.contains(element) && element.getAttribute("aria-label") ? element : null;
}

export function DelegatedTooltip({ container }: { container: RefObject<HTMLElement | null> }) {
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);

  useEffect(() => {
    const box = container.current;
    if (!box) return;
    const pending = new PendingOpen();
    let shownFor: HTMLElement | null = null;
    const show = (element: HTMLElement | null) => {
      shownFor = element;
      setAnchor(element);
    };
    const hide = () => {
      pending.cancel();
      if (shownFor) show(null);
    };
    const over = (event: PointerEvent) => {
      if (event.pointerType === "touch") return;
      const element = markedTarget(event.target, box);
      if (!element || element === shownFor) return;
      hide();
      pending.schedule(() => show(element), tooltipDelayMs);
    };
    const out = (event: PointerEvent) => {
      const from = markedTarget(event.target, box);
      if (from && !(event.relatedTarget instanceof Node && from.contains(event.relatedTarget))) hide();
    };
    const focusIn = (event: FocusEvent) => {
      const element = markedTarget(event.target, box);
      if (element?.matches(":focus-visible")) {
        pending.cancel();
        show(element);
      }
    };
    const key = (event: KeyboardEvent) => {
      if (event.key === "Escape") hide();
    };
    box.addEventListener("pointerover", over);
    box.addEventListener("pointerout", out);
    box.addEventListener("focusin", focusIn);
    box.addEventListener("focusout", hide);
    window.addEventListener("pointerdown", hide, true);
    window.addEventListener("keydown", key, true);
    return () => {
      pending.cancel();
      box.removeEventListener("pointerover", over);
      box.removeEventListener("pointerout", out);
      box.removeEventListener("focusin", focusIn);
      box.removeEventListener("focusout", hide);
      window.removeEventListener("pointerdown", hide, true);
      window.removeEventListener("keydown", key, true);
    };
  }, [container]);

  // A row recycled for another track keeps its element: the text is read when drawn.
  const label = anchor?.isConnected ? anchor.getAttribute("aria-label") : null;
  if (!anchor || !label) return null;
  return (
    <TooltipBubble anchor={anchor} side="top" align="center">
      {label}
    </TooltipBubble>
  );
}
