// Takes the splash away once it has shown for at least 2600 ms since the page's first script
// (`__zunoSplashStart`); a start that is unknown counts as now, so the splash never leaves at
// once by mistake. The element goes at its first `transitionend`, or 800 ms after the exit starts.
export const splashMinimumMs = 2600;
export const splashRemovalFallbackMs = 800;

export function dismissSplash(doc: Document = document, now: () => number = () => performance.now()): void {
  const splash = doc.getElementById("splash-screen");
  if (!splash) return;
  const start = (doc.defaultView as (Window & { __zunoSplashStart?: unknown }) | null)?.__zunoSplashStart;
  let elapsed = now() - (typeof start === "number" ? start : Number.NaN);
  if (!Number.isFinite(elapsed)) elapsed = 0;
  setTimeout(() => {
    splash.classList.add("splash-exit");
    let removed = false;
    const remove = () => {
      if (removed) return;
      removed = true;
      splash.removeEventListener("transitionend", remove);
      splash.remove();
    };
    splash.addEventListener("transitionend", remove);
    setTimeout(remove, splashRemovalFallbackMs);
  }, Math.max(0, splashMinimumMs - elapsed));
}
