// Waits for the page's viewport to take a new size: the window's resize, which reaches the page
// as a `resize` event in the browser's next rendering step, before that step's style and layout.

/** Resolves at the first `resize` event that finds the viewport at another size than it had at the
 * call, or after `capMs` without one, or once `signal` aborts. A caller that reacts at once (in
 * the promise's continuation) lays its changes out in the same frame, at the new size. */
export function whenViewportResized(capMs: number, signal: AbortSignal): Promise<void> {
  const width = window.innerWidth;
  const height = window.innerHeight;
  return new Promise((resolve) => {
    const done = () => {
      window.removeEventListener("resize", onResize);
      signal.removeEventListener("abort", done);
      clearTimeout(timer);
      resolve();
    };
    const onResize = () => {
      if (window.innerWidth !== width || window.innerHeight !== height) done();
    };
    const timer = setTimeout(done, capMs);
    window.addEventListener("resize", onResize);
    signal.addEventListener("abort", done);
    if (signal.aborted) done();
  });
}
