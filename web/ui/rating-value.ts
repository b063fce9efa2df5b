// Half stars from a pointer over a five-star control, and the fill of each star.

/** 0 for a control of no width; else 1 to 10 from the start edge (the right one in RTL). */
export function halfStarsAtPointer(clientX: number, rect: { left: number; width: number }, rightToLeft: boolean): number {
  if (rect.width <= 0) return 0;
  const x = rightToLeft ? rect.left + rect.width - clientX : clientX - rect.left;
  const fraction = Math.min(1, Math.max(0, x / rect.width));
  return Math.max(1, Math.ceil(fraction * 10));
}

/** How much of star `k` (1 to 5) a value of `halfStars` fills: 0, 0.5 or 1. */
export function starFill(halfStars: number, k: number): number {
  return Math.min(1, Math.max(0, (halfStars - 2 * (k - 1)) / 2));
}

/** The value a key gives, or undefined for a key the control leaves alone. */
export function halfStarsAfterKey(key: string, value: number): number | undefined {
  const clamp = (v: number) => Math.min(10, Math.max(0, v));
  switch (key) {
    case "ArrowRight":
    case "ArrowUp":
      return clamp(value + 1);
    case "ArrowLeft":
    case "ArrowDown":
      return clamp(value - 1);
    case "Home":
    case "Backspace":
    case "Delete":
      return 0;
    case "End":
      return 10;
    default:
      return undefined;
  }
}
