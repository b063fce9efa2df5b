// The page's stack of open overlays, the last one on top. Only the top layer reacts to Escape
// and to presses outside it, so nested overlays close one at a time. The two listeners exist
// only while a layer does.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

interface Layer {
  inside: () => Element[];
  closeOnEscape: boolean;
  closeOnOutsidePress: boolean;
  dismiss: () => void;
}

const layers: Layer[] = [];

/** A text field that empties itself on Escape while it has text. */
function clearsOnEscape(target: EventTarget | null): boolean {
  return (
    (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) &&
    target.hasAttribute("data-escape-clears") &&
    target.value !== ""
  );
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.defaultPrevented) return;
  if (clearsOnEscape(event.target)) return;
  const top = layers.at(-1);
  if (!top?.closeOnEscape) return;
  event.preventDefault();
  event.stopPropagation();
  top.dismiss();
}

function onPointerDown(event: PointerEvent): void {
  const top = layers.at(-1);
  if (!top?.closeOnOutsidePress) return;
  const target = event.target;
  if (target instanceof Node && top.inside().some((element) => element.contains(target))) return;
  top.dismiss();
}

function push(layer: Layer): void {
  if (layers.length === 0) {
    window.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("pointerdown", onPointerDown, true);
  }
  layers.push(layer);
}

function remove(layer: Layer): void {
  const index = layers.indexOf(layer);
  if (index >= 0) layers.splice(index, 1);
  if (layers.length === 0) {
    window.removeEventListener("keydown", onKeyDown, true);
    document.removeEventListener("pointerdown", onPointerDown, true);
  }
}

export interface DismissLayerOptions {
  enabled: boolean;
  onDismiss: () => void;
  insideRefs: readonly RefObject<Element | null>[];
  closeOnEscape?: boolean;
  closeOnOutsidePress?: boolean;
}

export function useDismissLayer({
  enabled,
  onDismiss,
  insideRefs,
  closeOnEscape = true,
  closeOnOutsidePress = true,
}: DismissLayerOptions): void {
  const latest = useRef({ onDismiss, insideRefs });
  useLayoutEffect(() => {
    latest.current = { onDismiss, insideRefs };
  });
  useEffect(() => {
    if (!enabled) return;
    const layer: Layer = {
      inside: () => latest.current.insideRefs.flatMap((ref) => (ref.current ? [ref.current] : [])),
      closeOnEscape,
      closeOnOutsidePress,
      dismiss: () => latest.current.onDismiss(),
    };
    push(layer);
    return () => remove(layer);
  }, [enabled, closeOnEscape, closeOnOutsidePress]);
}
