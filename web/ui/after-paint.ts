// Runs work once the next frame has been painted, so a change just made is on screen before heavy
// work that follows it. A hidden page draws no frames: there it runs after the current task.
export function afterPaint(run: () => void): void {
  if (document.visibilityState === "hidden") {
    setTimeout(run, 0);
    return;
  }
  // A task queued from the frame's callback runs after that frame's paint.
  requestAnimationFrame(() => setTimeout(run, 0));
}
