// Following a deep link to a section: while the target's tab is shown and no search replaces it,
// the section's element is looked for once per animation frame. Found, it is scrolled to the top
// of the view, focused and highlighted for a moment; after 60 frames without it the target is
// dropped silently. Leaving the screen stops the search and the highlight's timer.
import { useEffect, useLayoutEffect, useRef } from "react";

import { sectionElementId } from "./settings-registry";

export const pendingTargetFrames = 60;
export const sectionHighlightMs = 1600;

export function usePendingTarget(target: string | undefined, active: boolean, settle: () => void): void {
  const highlight = useRef<{ element: HTMLElement; timer: ReturnType<typeof setTimeout> } | undefined>(undefined);
  const settleRef = useRef(settle);
  useLayoutEffect(() => {
    settleRef.current = settle;
  });

  useEffect(
    () => () => {
      const shown = highlight.current;
      if (!shown) return;
      clearTimeout(shown.timer);
      shown.element.removeAttribute("data-highlight");
    },
    [],
  );

  useEffect(() => {
    if (target === undefined || !active) return;
    let frames = 0;
    let frame = 0;
    const look = () => {
      const element = document.getElementById(sectionElementId(target));
      if (element) {
        element.scrollIntoView({ block: "start" });
        element.focus({ preventScroll: true });
        const previous = highlight.current;
        if (previous) {
          clearTimeout(previous.timer);
          previous.element.removeAttribute("data-highlight");
        }
        element.setAttribute("data-highlight", "true");
        const timer = setTimeout(() => {
          element.removeAttribute("data-highlight");
          if (highlight.current?.element === element) highlight.current = undefined;
        }, sectionHighlightMs);
        highlight.current = { element, timer };
        settleRef.current();
        return;
      }
      frames += 1;
      if (frames >= pendingTargetFrames) {
        settleRef.current();
        return;
      }
      frame = requestAnimationFrame(look);
    };
    frame = requestAnimationFrame(look);
    return () => cancelAnimationFrame(frame);
  }, [target, active]);
}
