// The drawing driver's arithmetic: the canvas scale within the pixel budget, the minimum frame
// interval, the next due time and the slow-frame counter.

export const pixelBudget = 1_400_000;
export const litePixelBudget = 600_000;
const minimumScale = 0.4;
const scaleStep = 0.05;
export const reducedMotionIntervalMs = 66;
export const slowFrameMs = 7;
export const slowFrameLimit = 45;

/** The device pixel ratio, unless the budget needs less: then a multiple of 0.05, at least 0.4. */
export function canvasScale(width: number, height: number, devicePixelRatio: number, lite: boolean): number {
  const budget = lite ? litePixelBudget : pixelBudget;
  const root = Math.sqrt(budget / (width * height));
  if (root >= devicePixelRatio) return devicePixelRatio;
  // The small epsilon keeps 0.8 from becoming 0.75 through floating-point error.
  const steps = Math.floor(root / scaleStep + 1e-9);
  return Math.max(minimumScale, Number((steps * scaleStep).toFixed(2)));
}

/** The shortest time between drawn frames: 66 ms under reduced motion, the cap's interval. */
export function minimumFrameInterval(reducedMotion: boolean, drawCap: number | null): number {
  return Math.max(reducedMotion ? reducedMotionIntervalMs : 0, drawCap !== null && drawCap > 0 ? 1000 / drawCap : 0);
}

/** The due time after drawing at `time`: one interval on, or from now when far behind. */
export function nextDueTime(time: number, lastDue: number, interval: number): number {
  return time - lastDue > interval ? time + interval : lastDue + interval;
}

/** The slow-frame counter after a frame that cost `costMs`. */
export function slowFrameCount(count: number, costMs: number): number {
  return costMs > slowFrameMs ? count + 1 : Math.max(0, count - 1);
}
