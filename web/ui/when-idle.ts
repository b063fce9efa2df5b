// Runs work once the page has nothing more pressing to do, so it stays off the path of what the
// page is drawing; gives back a procedure that cancels it. Where the browser cannot tell when it
// is idle, the work runs a little after the current frames instead.
const fallbackDelayMs = 250;

export function whenIdle(run: () => void, timeoutMs = 2000): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const id = window.requestIdleCallback(run, { timeout: timeoutMs });
    return () => window.cancelIdleCallback(id);
  }
  const id = window.setTimeout(run, fallbackDelayMs);
  return () => window.clearTimeout(id);
}
