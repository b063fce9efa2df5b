// A drop target: a place that takes drags of the kinds it accepts. While a drag it accepts is
// over it, its edge follows the pointer (or the keyboard's edge step); targets that no drag is
// over read nothing. The kit's hook lives in the target's binding (`binding`, rendered inside the
// element; there is none outside the drag layer), which draws nothing; the element draws again
// only when the drag comes or leaves.
import { createElement, useId, useMemo, useState, useSyncExternalStore, type ReactElement, type RefCallback } from "react";

import { dragKit } from "./drag-layer";
import { NodePort } from "./drag-ports";
import { useOver } from "./drag-marks";
import type { DragKind, DragPayload } from "./drag-payload";
import type { DropTargetData } from "./drag-source-data";
import { dragState, type DragStateValue } from "./drag-state";
import { boxOf } from "./drop-boxes";
import { dropRatio, type DropEdge } from "./drop-edge";

export interface DropTargetOptions {
  accepts: readonly DragKind[];
  /** Names the place in announcements. */
  label?: string;
  /** The edge at a ratio for the dragged kind; without it the edge is always none. */
  edge?: (ratio: number, kind: string) => DropEdge | null;
  onDrop: (payload: DragPayload, edge: DropEdge | null) => unknown;
  disabled?: boolean;
}

export interface DropTarget {
  ref: RefCallback<HTMLElement>;
  /** A drag that this target accepts is over it. */
  isOver: boolean;
  edge: DropEdge | null;
  /** Rendered inside the element: ties it to the kit. */
  binding: ReactElement | null;
}

const noSubscription = () => () => {};

/** The edge of the target on `element` now, from the page's drag state. */
export function currentDropEdge(element: HTMLElement | null, edge: DropTargetData["edge"], kind: string): DropEdge | null {
  if (!edge) return null;
  const { pointer } = dragState.get();
  const box = element ? boxOf(element) : null;
  return edge(dropRatio(pointer, box, dragState.keyboardRatio()), kind);
}

interface ShownEdge {
  state: DragStateValue | null;
  element: HTMLElement | null;
  edge: DropTargetData["edge"];
  kind: string;
  shown: DropEdge | null;
}

/** The edge shown for the page's drag state now: its box is read once for each state the drag
 * passes (a pointer move, an edge step), not again each time the row's store checks or commits. */
function shownEdgeOf(held: ShownEdge, element: HTMLElement | null, edge: DropTargetData["edge"], kind: string): DropEdge | null {
  const state = dragState.get();
  if (held.state !== state || held.element !== element || held.edge !== edge || held.kind !== kind) {
    held.shown = currentDropEdge(element, edge, kind);
    held.state = state;
    held.element = element;
    held.edge = edge;
    held.kind = kind;
  }
  return held.shown;
}

export function useDropTarget({ accepts, label, edge, onDrop, disabled = false }: DropTargetOptions): DropTarget {
  const id = `drop-target:${useId()}`;
  const [port] = useState(() => new NodePort());
  const [held] = useState<ShownEdge>(() => ({ state: null, element: null, edge: undefined, kind: "", shown: null }));
  const data = useMemo<DropTargetData>(() => ({ accepts, label, edge, drop: onDrop, element: () => port.node }), [accepts, label, edge, onDrop, port]);
  const isOver = useOver(id);
  const kind = dragState.get().active?.kind;
  const over = isOver && kind !== undefined && accepts.includes(kind as DragKind);
  const shownEdge = useSyncExternalStore(over ? dragState.subscribe : noSubscription, () => (over && kind !== undefined ? shownEdgeOf(held, port.node, edge, kind) : null));
  const binding = useMemo(() => {
    const kit = dragKit.loaded();
    return kit && createElement(kit.DroppableBinding, { id, data, disabled, port });
  }, [id, data, disabled, port]);
  return { ref: port.ref, isOver: over, edge: shownEdge, binding };
}
