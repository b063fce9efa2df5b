// The window's key listener while a section has an action listening: in the capture phase, so a
// press it keeps reaches no other handler (the palette's Ctrl+K among them); the window losing
// the focus ends the listening too.
import { useEffect, useRef } from "react";

import { captureStep } from "./key-capture";

export function useKeyCapture(active: boolean, onKey: (event: KeyboardEvent) => void, onEnd: () => void) {
  const handlers = useRef({ onKey, onEnd });
  useEffect(() => {
    handlers.current = { onKey, onEnd };
  });
  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const step = captureStep(event, event.target instanceof HTMLButtonElement);
      if (step === "move_on") {
        handlers.current.onEnd();
        return;
      }
      if (step === "pass") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (step === "end") handlers.current.onEnd();
      else if (step === "take") handlers.current.onKey(event);
    };
    const onBlur = () => handlers.current.onEnd();
    window.addEventListener("keydown", onKeyDown, { capture: true });
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("keydown", onKeyDown, { capture: true });
      window.removeEventListener("blur", onBlur);
    };
  }, [active]);
}
