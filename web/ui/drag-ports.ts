// The ties between an element and the drag kit that the page's first script holds: a port carries
// the element to the kit and the kit's handlers back, whichever of the element's ref and the
// binding's effect comes first; the id of the keyboard instructions; the kit's measuring call.
import type { UniqueIdentifier } from "@dnd-kit/core";
import { createContext, type KeyboardEvent, type PointerEvent } from "react";

type NodeSetter = (element: HTMLElement | null) => void;

/** The kit's call that measures the targets given by id (none while no drag runs), set by the provider. */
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
