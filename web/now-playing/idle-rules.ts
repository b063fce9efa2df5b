// When the now-playing view counts as idle: 3000 ms after the last pointer, key or wheel event,
// unless the pointer or keyboard focus is on one of its bars.
export const idleDelayMs = 3000;

export const idleActivityEvents = ["pointermove", "pointerdown", "keydown", "wheel"] as const;

const heldSelector = ":hover, :focus-visible, :has(:focus-visible)";

/** Whether the pointer is over the element or keyboard focus is within it. An engine that
 * refuses the full selector (`:has` inside a list) is asked about `:hover` alone. */
export function isHeld(element: Element): boolean {
  try {
    return element.matches(heldSelector);
  } catch {
    return element.matches(":hover");
  }
}
