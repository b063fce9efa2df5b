// The page stops scrolling while any dialog is open: the first one locks the body, the last one
// to close unlocks it.
import { useEffect } from "react";

let openDialogs = 0;

export function useScrollLock(active: boolean): void {
  useEffect(() => {
    if (!active) return;
    openDialogs += 1;
    if (openDialogs === 1) document.body.style.overflow = "hidden";
    return () => {
      openDialogs -= 1;
      if (openDialogs === 0) document.body.style.removeProperty("overflow");
    };
  }, [active]);
}
