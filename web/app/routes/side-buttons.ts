// The mouse's back and forward side buttons (3 and 4): their default is always prevented, and
// they move in the page's history only while no modal dialog is open.
import type { RouterHistory } from "@tanstack/react-router";

export function installSideButtons(history: RouterHistory, target: Window = window): () => void {
  const onMouseUp = (event: MouseEvent) => {
    if (event.button !== 3 && event.button !== 4) return;
    event.preventDefault();
    if (target.document.querySelector('[aria-modal="true"]')) return;
    if (event.button === 3) history.back();
    else history.forward();
  };
  target.addEventListener("mouseup", onMouseUp);
  return () => target.removeEventListener("mouseup", onMouseUp);
}
