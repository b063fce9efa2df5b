// A drag source: an element the kit can lift, by the pointer or by Alt+Enter on the element
// itself. Its payload is never computed before a drop: the kit only holds the resolve function.
// While mounted, a source also sits in a page-wide registry under its id, so a list whose rows
// are not focused one by one can lift its active row from the list's own key handler.
// The kit's hook lives in the source's binding (`binding`, rendered inside the element; there is
// none outside the drag layer), which draws nothing: the kit's context changes with every target a
// drag passes, and only the binding follows it. The element itself draws again only when its own
// lifted state changes.
import { createElement, useContext, useLayoutEffect, useMemo, useState, type KeyboardEvent, type PointerEvent, type ReactElement, type RefCallback } from "react";

import { dragKit } from "./drag-layer";
import { DragHelpContext, SourcePort } from "./drag-ports";
import { useLifted } from "./drag-marks";
import type { DragKind, DragPayload } from "./drag-payload";
import type { DragSourceData } from "./drag-source-data";

export interface DragSourceOptions {
  /** Unique on the page: the kind's prefix, a colon and the object's id ("track:12"). */
  id: string;
  kind: DragKind;
  label?: string;
  /** A number, or a function read when the drag starts. */
  count?: number | (() => number);
  resolve: () => Promise<DragPayload>;
  disabled?: boolean;
}

export interface DragSource {
  ref: RefCallback<HTMLElement>;
  isDragging: boolean;
  /** The element that describes how to drag from the keyboard. */
  describedBy: string | undefined;
  onPointerDown: ((event: PointerEvent<HTMLElement>) => void) | undefined;
  onKeyDown: ((event: KeyboardEvent<HTMLElement>) => void) | undefined;
  /** Rendered inside the element: ties it to the kit. */
  binding: ReactElement | null;
}

interface RegisteredSource {
  onKeyDown: ((event: KeyboardEvent<HTMLElement>) => void) | undefined;
  element: () => HTMLElement | null;
}

const registeredSources = new Map<string, RegisteredSource>();

export function useDragSource({ id, kind, label, count, resolve, disabled = false }: DragSourceOptions): DragSource {
  const data = useMemo<DragSourceData>(() => ({ kind, label, count, resolve }), [kind, label, count, resolve]);
  const [port] = useState(() => new SourcePort());
  const isDragging = useLifted(id);
  const describedBy = useContext(DragHelpContext);
  const onPointerDown = disabled ? undefined : port.pointerDown;
  const onKeyDown = disabled ? undefined : port.keyDown;

  useLayoutEffect(() => {
    const entry: RegisteredSource = { onKeyDown, element: () => port.node };
    registeredSources.set(id, entry);
    return () => {
      if (registeredSources.get(id) === entry) registeredSources.delete(id);
    };
  }, [id, onKeyDown, port]);

  const binding = useMemo(() => {
    const kit = dragKit.loaded();
    return kit && createElement(kit.DraggableBinding, { id, data, disabled, port });
  }, [id, data, disabled, port]);
  return { ref: port.ref, isDragging, describedBy, onPointerDown, onKeyDown, binding };
}

/** Feeds a key press to the source `sourceId` as if it had been pressed on the source's element;
 * true when that started a drag (the press is then consumed). False when no mounted source has
 * the id or the press was handled before. */
export function startKeyboardDrag(sourceId: string, event: KeyboardEvent<HTMLElement>): boolean {
  const source = registeredSources.get(sourceId);
  const element = source?.element();
  if (!source?.onKeyDown || !element?.isConnected) return false;
  if (event.defaultPrevented || event.nativeEvent.defaultPrevented) return false;
  const forwarded = Object.create(event, {
    target: { value: element },
    currentTarget: { value: element },
  }) as KeyboardEvent<HTMLElement>;
  source.onKeyDown(forwarded);
  // The layer's keyboard activator suppresses the press's default action exactly when it lifts.
  return event.nativeEvent.defaultPrevented;
}
