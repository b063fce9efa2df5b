// The kit's hooks, each in a binding that draws nothing. The kit's hooks read its context, which
// changes whenever a drag starts, ends or passes another target; a component calling them draws
// again each time. Here they sit in bindings rendered inside the element they serve, so a change
// of the kit's context draws the bindings and not the rows around them.
import { useDraggable, useDroppable, type Data } from "@dnd-kit/core";
import { memo, useEffect, useLayoutEffect } from "react";

import { kitMeasure, type NodePort, type SourcePort } from "./drag-ports";

export const DraggableBinding = memo(function DraggableBinding({ id, data, disabled, port }: { id: string; data: Data; disabled: boolean; port: SourcePort }) {
  const { setNodeRef, listeners } = useDraggable({ id, data, disabled });
  useLayoutEffect(() => {
    port.listeners = listeners as SourcePort["listeners"];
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
