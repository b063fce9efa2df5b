// The editor's corner slider over a theme's `radius` text: the leading number, in rem (a `px`
// value divided by 16), 0.5 when there is no number, held to 0..1.5; written back as rem.

export const radiusMin = 0;
export const radiusMax = 1.5;
export const radiusStep = 0.125;
const fallbackRem = 0.5;
const pxPerRem = 16;

/** The slider's value for a `radius` text. */
export function radiusToSlider(radius: string | null | undefined): number {
  const text = (radius ?? "").trim();
  const match = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)/.exec(text);
  if (!match) return fallbackRem;
  let value = Number.parseFloat(match[0]);
  if (!Number.isFinite(value)) return fallbackRem;
  if (text.toLowerCase().endsWith("px")) value /= pxPerRem;
  return Math.min(radiusMax, Math.max(radiusMin, value));
}

/** The `radius` text for a slider value ("0.625rem"). */
export function sliderToRadius(value: number): string {
  return `${Number(value.toFixed(3))}rem`;
}

/** The value as the slider's label shows it: up to three decimals. */
export function radiusLabelValue(value: number): string {
  return String(Number(value.toFixed(3)));
}
