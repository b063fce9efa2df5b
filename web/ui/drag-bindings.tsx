// The kit's hooks, each in a binding that draws nothing. The kit's hooks read its context, which
// changes whenever a drag starts, ends or passes another target; a component calling them draws
// again each time. Here they sit in bindings rendered inside the element they serve, so a change
// of the kit's context draws the bindings and not the rows around them.
import { useDraggable, useDroppable, type Data } from "@dnd-kit/core";
import { memo, useEffect, useLayoutEffect, useSyncExternalStore } from "react";

import { kitMeasure, type NodePort, type SourcePort } from "./drag-ports";
import { dragState, isDragActive } from "./drag-state";

export const DraggableBinding = memo(function DraggableBinding({ id, data, disabled, port }: { id: string; data: Data; disabled: boolean; port: SourcePort }) {
  const { setNodeRef, listeners } = useDraggable({ id, data, disabled });
  useLayoutEffect(() => {
    port.listeners = listeners as SourcePort["listeners"];
  }, [port, listeners]);
  useLayoutEffect(() => port.attach(setNodeRef), [port, setNodeRef]);
  return null;
});

interface DroppableBindingProps {
  id: string;
  data: Data;
  disabled: boolean;
  port: NodePort;
}

/** A target's tie to the kit while it is registered there. When targets come or go during a
 * drag, the kit measures every target again (each with a walk up its ancestors' styles) unless it
 * is told which ones to measure: the binding names itself when it comes, goes, or changes what it
 * stands for (a virtual row handed to another index stands elsewhere without having moved on its
 * own), and the kit keeps the others' rectangles, which follow scrolls by themselves. */
const RegisteredTarget = memo(function RegisteredTarget({ id, data, disabled, port }: DroppableBindingProps) {
  const { setNodeRef } = useDroppable({ id, data, disabled });
  useLayoutEffect(() => port.attach(setNodeRef), [port, setNodeRef]);
  // After the kit's own registration (declared in its hook above), in the same pass.
  useEffect(() => {
    kitMeasure.current?.([id]);
    return () => kitMeasure.current?.([id]);
  }, [id, data, disabled]);
  return null;
});

/** A target's binding: registered with the kit only while a drag runs (the kit finds no target
 * between drags anyway). Each registration or removal draws the kit's provider again, with a
 * walk of the page's tree for the kit's readers: between drags, rows coming or going (a scroll, a
 * folder opened) then cost the kit nothing before their frame. */
export const DroppableBinding = memo(function DroppableBinding(props: DroppableBindingProps) {
  const dragging = useSyncExternalStore(dragState.subscribe, isDragActive);
  return dragging ? <RegisteredTarget {...props} /> : null;
});
