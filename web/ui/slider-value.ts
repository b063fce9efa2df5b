// The value rules of a slider: snapping to the step (rounded to 10 decimals, so 0.1 steps stay
// exact) and clamping to the range.
export type SliderStep = number | "any";

export function snapSliderValue(value: number, min: number, max: number, step: SliderStep): number {
  const snapped = step === "any" || step <= 0 ? value : Number((min + Math.round((value - min) / step) * step).toFixed(10));
  return Math.min(max, Math.max(min, snapped));
}

/** The arrow-key step: the step itself, or a hundredth of the range for `any`. */
export function defaultKeyStep(min: number, max: number, step: SliderStep): number {
  return step === "any" ? (max - min) / 100 : step;
}

/**
 * The smallest value above `value` whose fill lands on another device pixel of a track `pixels`
 * wide (the fill's end is rounded to the nearest pixel); Infinity when no larger value moves it.
 */
export function nextPixelValue(value: number, min: number, max: number, pixels: number): number {
  const range = max - min;
  if (!(pixels > 0) || !(range > 0)) return Number.POSITIVE_INFINITY;
  const pixel = Math.round(((Math.min(max, Math.max(min, value)) - min) / range) * pixels);
  const next = min + ((pixel + 0.5) / pixels) * range;
  return next > max ? Number.POSITIVE_INFINITY : next;
}
