// Arrow-key movement through a list of items, with Home, End and optional type-ahead.
import { useCallback, useEffect, useLayoutEffect, useRef, type KeyboardEvent, type RefObject } from "react";

export const typeaheadBufferMs = 600;

export type Orientation = "vertical" | "horizontal" | "both";

/**
 * The item type-ahead moves to. A buffer of one character repeated searches from the item after
 * the current one for the next item starting with that character (wrapping); any other buffer
 * searches from the current item itself. -1: no match.
 */
export function typeaheadIndex(texts: readonly string[], current: number, buffer: string): number {
  const query = buffer.toLocaleLowerCase();
  const chars = Array.from(query);
  const repeated = chars.every((char) => char === chars[0]);
  const needle = repeated ? (chars[0] ?? "") : query;
  const start = repeated ? current + 1 : Math.max(current, 0);
  for (let step = 0; step < texts.length; step += 1) {
    const index = (((start + step) % texts.length) + texts.length) % texts.length;
    if ((texts[index] ?? "").trim().toLocaleLowerCase().startsWith(needle)) return index;
  }
  return -1;
}

export interface RovingFocusOptions {
  itemSelector: string;
  orientation?: Orientation;
  loop?: boolean;
  typeahead?: boolean;
  onMove?: (item: HTMLElement) => void;
}

function isPrintable(key: string): boolean {
  return Array.from(key).length === 1 && key.trim() !== "";
}

export function useRovingFocus(
  container: RefObject<HTMLElement | null>,
  { itemSelector, orientation = "vertical", loop = true, typeahead = false, onMove }: RovingFocusOptions,
): (event: KeyboardEvent) => void {
  const buffer = useRef("");
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const moved = useRef(onMove);
  useLayoutEffect(() => {
    moved.current = onMove;
  });
  useEffect(() => () => clearTimeout(timer.current), []);

  return useCallback(
    (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey) return;
      const root = container.current;
      if (!root) return;
      const items = Array.from(root.querySelectorAll<HTMLElement>(itemSelector)).filter(
        (item) => !item.hasAttribute("disabled") && item.getAttribute("aria-disabled") !== "true",
      );
      if (items.length === 0) return;
      const focused = document.activeElement;
      const current = items.findIndex((item) => focused instanceof Node && item.contains(focused));
      const nextKeys = orientation === "vertical" ? ["ArrowDown"] : orientation === "horizontal" ? ["ArrowRight"] : ["ArrowDown", "ArrowRight"];
      const previousKeys = orientation === "vertical" ? ["ArrowUp"] : orientation === "horizontal" ? ["ArrowLeft"] : ["ArrowUp", "ArrowLeft"];
      const last = items.length - 1;
      let target = -1;
      if (nextKeys.includes(event.key)) {
        target = current < 0 ? 0 : current === last ? (loop ? 0 : last) : current + 1;
      } else if (previousKeys.includes(event.key)) {
        target = current < 0 ? last : current === 0 ? (loop ? last : 0) : current - 1;
      } else if (event.key === "Home") {
        target = 0;
      } else if (event.key === "End") {
        target = last;
      } else if (typeahead && isPrintable(event.key)) {
        buffer.current += event.key;
        clearTimeout(timer.current);
        timer.current = setTimeout(() => {
          buffer.current = "";
        }, typeaheadBufferMs);
        target = typeaheadIndex(
          items.map((item) => item.textContent ?? ""),
          current,
          buffer.current,
        );
      }
      const item = items[target];
      if (!item) return;
      event.preventDefault();
      item.focus();
      moved.current?.(item);
    },
    [container, itemSelector, orientation, loop, typeahead],
  );
}
