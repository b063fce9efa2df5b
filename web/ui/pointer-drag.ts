// The kit's pointer side: a drag starts only from the main button of the primary pointer, and
// only once the press has moved more than 6 px (less is a click).
import { PointerSensor, type PointerSensorOptions } from "@dnd-kit/core";
import type { PointerEvent as ReactPointerEvent } from "react";

export class MainButtonPointerSensor extends PointerSensor {
  static override activators = [
    {
      eventName: "onPointerDown" as const,
      handler: ({ nativeEvent: press }: ReactPointerEvent, { onActivation }: PointerSensorOptions) => {
        if (!press.isPrimary || press.button !== 0) return false;
        onActivation?.({ event: press });
        return true;
      },
    },
  ];
}

export const pointerSensorOptions: PointerSensorOptions = { activationConstraint: { distance: 6 } };
