// The ties between an element and the drag kit. The kit's hooks read its context, which changes
// whenever a drag starts, ends or passes another target; a component calling them draws again
// each time. Here they sit in bindings that draw nothing, rendered inside the element they serve,
// so a change of the kit's context draws the bindings and not the rows around them. A port
// carries the element to the kit and the kit's handlers back, whichever of the element's ref and
// the binding's effect comes first.
import { useDraggable, useDroppable, type Data, type UniqueIdentifier } from "@dnd-kit/core";
import { createContext, memo, useEffect, useLayoutEffect, type KeyboardEvent, type PointerEvent } from "react";

type NodeSetter = (element: HTMLElement | null) => void;

/** The kit's call that measures the targets given (none while no drag runs), set by the provider. */
export const kitMeasure: { current: ((ids: UniqueIdentifier[]) => void) | null } = { current: null };

/** The id of the element holding the instructions for keyboard drags ("" outside a provider). */
export const DragHelpContext = createContext("");

/** An element on one side and the kit's node setter on the other. */
export class NodePort {
  node: HTMLElement | null = null;
  private setter: NodeSetter | null = null;

  /** The element's ref: stable for the port's life. */
  readonly ref = (element: HTMLElement | null): void => {
    this.node = element;
    this.setter?.(element);
  };

  /** Called by the binding with the kit's node setter. */
  attach(setter: NodeSetter): void {
    this.setter = setter;
    setter(this.node);
  }
}

interface SourceListeners {
  onPointerDown?: (event: PointerEvent<HTMLElement>) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLElement>) => void;
}

/** A source's port, also carrying the kit's activators back to the element's handlers. */
export class SourcePort extends NodePort {
  listeners: SourceListeners | undefined = undefined;
  readonly pointerDown = (event: PointerEvent<HTMLElement>): void => this.listeners?.onPointerDown?.(event);
  readonly keyDown = (event: KeyboardEvent<HTMLElement>): void => this.listeners?.onKeyDown?.(event);
}

export const DraggableBinding = memo(function DraggableBinding({ id, data, disabled, port }: { id: string; data: Data; disabled: boolean; port: SourcePort }) {
  const { setNodeRef, listeners } = useDraggable({ id, data, disabled });
  useLayoutEffect(() => {
    port.listeners = listeners as SourceListeners | undefined;
  }, [port, listeners]);
  useLayoutEffect(() => port.attach(setNodeRef), [port, setNodeRef]);
  return null;
});

/** A target's binding. When targets come or go during a drag, the kit measures every target
 * again (each with a walk up its ancestors' styles) unless it is told which ones to measure: the
 * binding names itself when it comes, goes, or changes what it stands for (a virtual row handed
 * to another index stands elsewhere without having moved on its own), and the kit keeps the
 * others' rectangles, which follow scrolls by themselves. */
export const DroppableBinding = memo(function DroppableBinding({ id, data, disabled, port }: { id: string; data: Data; disabled: boolean; port: NodePort }) {
  const { setNodeRef } = useDroppable({ id, data, disabled });
  useLayoutEffect(() => port.attach(setNodeRef), [port, setNodeRef]);
  // After the kit's own registration (declared in its hook above), in the same pass.
  useEffect(() => {
    kitMeasure.current?.([id]);
    return () => kitMeasure.current?.([id]);
  }, [id, data, disabled]);
  return null;
});
