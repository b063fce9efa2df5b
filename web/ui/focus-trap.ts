// Keeps keyboard focus inside a container while active: Tab wraps at both ends, focus starts on
// the chosen element and goes back to where it was when the trap ends. Only the newest active
// trap handles Tab.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

const candidates = [
  "a[href]",
  "button:not([disabled])",
  'input:not([disabled]):not([type="hidden"])',
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]",
  '[contenteditable=""]',
  '[contenteditable="true"]',
].join(",");

/** The elements inside `container` that Tab can reach, in document order. */
export function focusableElements(container: Element): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(candidates)).filter(
    (element) =>
      element.getAttribute("tabindex") !== "-1" &&
      !element.closest("[hidden],[inert]") &&
      element.checkVisibility({ visibilityProperty: true }),
  );
}

export type InitialFocus = string | RefObject<HTMLElement | null> | undefined;

function initialTarget(container: HTMLElement, initialFocus: InitialFocus): HTMLElement {
  if (typeof initialFocus === "string") {
    const found = container.querySelector<HTMLElement>(initialFocus);
    if (found) return found;
  } else if (initialFocus?.current) {
    return initialFocus.current;
  }
  const first = focusableElements(container)[0];
  if (first) return first;
  if (!container.hasAttribute("tabindex")) container.tabIndex = -1;
  return container;
}

const activeTraps: HTMLElement[] = [];

function onTab(event: KeyboardEvent): void {
  if (event.key !== "Tab" || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
  const container = activeTraps.at(-1);
  if (!container) return;
  const items = focusableElements(container);
  const focused = document.activeElement;
  const first = items[0];
  const last = items.at(-1);
  if (!first || !last) {
    event.preventDefault();
    container.focus();
    return;
  }
  const outside = !(focused instanceof Node) || !container.contains(focused);
  if (outside) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  } else if (event.shiftKey && (focused === first || focused === container)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && focused === last) {
    event.preventDefault();
    first.focus();
  }
}

export interface FocusTrapOptions {
  active: boolean;
  initialFocus?: InitialFocus;
  returnFocus?: boolean;
}

export function useFocusTrap(container: RefObject<HTMLElement | null>, { active, initialFocus, returnFocus = true }: FocusTrapOptions): void {
  const initial = useRef(initialFocus);
  useLayoutEffect(() => {
    initial.current = initialFocus;
  });
  useEffect(() => {
    const element = container.current;
    if (!active || !element) return;
    const previous = document.activeElement;
    initialTarget(element, initial.current).focus();
    if (activeTraps.length === 0) document.addEventListener("keydown", onTab);
    activeTraps.push(element);
    return () => {
      const index = activeTraps.indexOf(element);
      if (index >= 0) activeTraps.splice(index, 1);
      if (activeTraps.length === 0) document.removeEventListener("keydown", onTab);
      if (returnFocus && previous instanceof HTMLElement && previous.isConnected) previous.focus();
    };
  }, [active, container, returnFocus]);
}
