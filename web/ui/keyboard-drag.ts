// The kit's keyboard side: the activator (Alt+Enter on the source element itself) and the arrow
// keys during a keyboard drag (Left and Right step the edge, Up and Down jump between the
// centres of the targets that take the dragged kind).
import { KeyboardSensor, type ClientRect, type KeyboardCoordinateGetter, type KeyboardSensorOptions } from "@dnd-kit/core";
import type { KeyboardEvent as ReactKeyboardEvent } from "react";

import { acceptsKind } from "./drag-source-data";
import { dragState } from "./drag-state";
import type { Point } from "./drop-edge";
import { nextTargetCentre } from "./keyboard-target-step";

const centreOf = (rect: ClientRect): Point => ({ x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 });

export const keyboardDragCoordinates: KeyboardCoordinateGetter = (event, { context, currentCoordinates }) => {
  switch (event.code) {
    case "ArrowLeft":
    case "ArrowRight":
      event.preventDefault();
      dragState.stepEdge(event.code === "ArrowLeft" ? -1 : 1);
      return undefined;
    case "ArrowUp":
    case "ArrowDown": {
      event.preventDefault();
      dragState.stepEdge(0);
      const kind = dragState.get().active?.kind;
      const { collisionRect, droppableRects, droppableContainers } = context;
      if (!collisionRect) return undefined;
      const centres: Point[] = [];
      for (const container of droppableContainers.getEnabled()) {
        const rect = droppableRects.get(container.id);
        if (rect && acceptsKind(container.data.current, kind)) centres.push(centreOf(rect));
      }
      const from = centreOf(collisionRect);
      const to = nextTargetCentre(event.code, centres, from);
      if (!to) return undefined;
      return { x: currentCoordinates.x + to.x - from.x, y: currentCoordinates.y + to.y - from.y };
    }
    default:
      return undefined;
  }
};

/** Lifts on Alt+Enter pressed on the source element itself (not on a control inside it). */
export class AltEnterKeyboardSensor extends KeyboardSensor {
  static override activators = [
    {
      eventName: "onKeyDown" as const,
      handler: (event: ReactKeyboardEvent, { onActivation }: KeyboardSensorOptions, { active }: { active: { node: { current: HTMLElement | null } } }) => {
        const press = event.nativeEvent;
        if (press.code !== "Enter" || !press.altKey) return false;
        const element = active.node.current;
        if (!element || event.target !== element) return false;
        event.preventDefault();
        onActivation?.({ event: press });
        return true;
      },
    },
  ];
}

export const keyboardSensorOptions: KeyboardSensorOptions = {
  keyboardCodes: { start: ["Enter"], cancel: ["Escape"], end: ["Enter", "Space"] },
  coordinateGetter: keyboardDragCoordinates,
};
