// The page's one drag-and-drop context, mounted once around the router so every screen and the
// sidebar share one drag at a time. It sets the kit up (sensors, collisions by kind, the spoken
// texts), keeps the page-wide drag state in step with the kit, finishes drops (a failed one goes
// to `onDropFailure`: the page shows it through its error presentation), and draws the chip that
// follows the pointer.
import {
  DndContext,
  useDndContext,
  useSensor,
  useSensors,
  type Announcements,
  type CollisionDetection,
  type DragEndEvent,
  type DragOverEvent,
  type DragStartEvent,
  type KeyboardSensorOptions,
  type MeasuringConfiguration,
} from "@dnd-kit/core";
import { getEventCoordinates } from "@dnd-kit/utilities";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { DragHelpContext, kitMeasure } from "./drag-ports";
import { DragChip } from "./drag-chip";
import { dragDescription, targetDescription } from "./drag-description";
import { dragMarks } from "./drag-marks";
import { isDragSourceData, isDropTargetData } from "./drag-source-data";
import { dragState } from "./drag-state";
import { boxOf } from "./drop-boxes";
import { collisionsByKind } from "./drop-collisions";
import { finishDrop } from "./drop-finish";
import { AltEnterKeyboardSensor, keyboardDragCoordinates, keyboardSensorOptions } from "./keyboard-drag";
import { MainButtonPointerSensor, pointerSensorOptions } from "./pointer-drag";
import { currentDropEdge } from "./use-drop-target";

// The kit measures a target with one box read (the targets carry no transform of their own, so
// the kit's transform-free measure, which reads the element's style first, gives the same box).
const measuring: MeasuringConfiguration = { droppable: { measure: boxOf } };

/** Hands the kit's measuring call to the targets' bindings, which ask it to measure only the
 * targets that came, went or changed during a drag. Only once the drag's first measuring of
 * every target has run (the kit shows it scheduled in the drawing that ran it): a target named
 * before would narrow that one to itself. */
function MeasureLink() {
  const { active, measuringScheduled, measureDroppableContainers } = useDndContext();
  const measuredAll = useRef(false);
  useLayoutEffect(() => {
    if (!active) {
      measuredAll.current = false;
      kitMeasure.current = null;
      return;
    }
    if (measuringScheduled) measuredAll.current = true;
    if (measuredAll.current) kitMeasure.current = measureDroppableContainers;
  }, [active, measuringScheduled, measureDroppableContainers]);
  useEffect(
    () => () => {
      kitMeasure.current = null;
    },
    [],
  );
  return null;
}

// The kit numbers the instructions of each context it makes, from 0; given a name, it makes none.
let helpIds = 0;
const nextHelpId = () => `DndDescribedBy-${helpIds++}`;

const targetLabel = (data: unknown): string | undefined => (isDropTargetData(data) ? data.label : undefined);

export interface DragDropProviderProps {
  children: ReactNode;
  /** Shows a drop that failed to resolve or that its target refused (once per drop). */
  onDropFailure: (error: unknown) => void;
}

export function DragDropProvider({ children, onDropFailure }: DragDropProviderProps) {
  const t = useTranslator("components.dnd");
  // Set by the first arrow that moves a keyboard drag; read by the collisions.
  const keyboardMoved = useRef(false);
  const [keyboardOptions] = useState<KeyboardSensorOptions>(() => ({
    ...keyboardSensorOptions,
    coordinateGetter: (event, args) => {
      const next = keyboardDragCoordinates(event, args);
      if (next) keyboardMoved.current = true;
      return next;
    },
  }));
  const [collisionDetection] = useState(() => {
    const detect: CollisionDetection = (args) => collisionsByKind(args, keyboardMoved.current, dragState.get().active?.kind);
    return detect;
  });
  const sensors = useSensors(useSensor(MainButtonPointerSensor, pointerSensorOptions), useSensor(AltEnterKeyboardSensor, keyboardOptions));
  // The dragged item's words, taken when the drag starts and kept after it ends, so the drop and
  // cancel announcements still name it.
  const described = useRef("");
  const stopFollowing = useRef<(() => void) | null>(null);
  const reportFailure = useRef(onDropFailure);
  useEffect(() => {
    reportFailure.current = onDropFailure;
  });

  // The element holding the keyboard instructions: named here, as the kit would name it, so every
  // source knows it from its first drawing without reading the kit's context.
  const [helpId] = useState(nextHelpId);

  const endDrag = useCallback(() => {
    stopFollowing.current?.();
    stopFollowing.current = null;
    dragMarks.clear();
    dragState.end();
  }, []);
  useEffect(() => endDrag, [endDrag]);

  const onDragStart = useCallback(
    ({ active, activatorEvent }: DragStartEvent) => {
      const data = active.data.current;
      keyboardMoved.current = false;
      dragMarks.lift(String(active.id));
      if (!isDragSourceData(data)) {
        described.current = "";
        return;
      }
      const pointer = getEventCoordinates(activatorEvent);
      const count = typeof data.count === "function" ? data.count() : (data.count ?? 1);
      const drag = { kind: data.kind, count, label: data.label, resolve: data.resolve };
      described.current = dragDescription(drag, t);
      dragState.start(drag, pointer);
      if (pointer) {
        stopFollowing.current?.();
        const follow = (event: PointerEvent) => dragState.move({ x: event.clientX, y: event.clientY });
        window.addEventListener("pointermove", follow, { capture: true });
        stopFollowing.current = () => window.removeEventListener("pointermove", follow, { capture: true });
      }
    },
    [t],
  );

  const onDragOver = useCallback(({ over }: DragOverEvent) => dragMarks.over(over ? String(over.id) : null), []);

  const onDragEnd = useCallback(
    ({ over }: DragEndEvent) => {
      // The target and its edge are read while the drag state still holds the pointer.
      const drag = dragState.get().active;
      const target = over?.data.current;
      const takes = drag !== null && isDropTargetData(target) && target.accepts.includes(drag.kind);
      const edge = takes ? currentDropEdge(target.element(), target.edge, drag.kind) : null;
      if (drag) described.current = dragDescription(drag, t);
      endDrag();
      if (takes) void finishDrop(drag.kind, drag.resolve, target, edge, (error) => reportFailure.current(error));
    },
    [endDrag, t],
  );

  const accessibility = useMemo(() => {
    const what = () => described.current;
    const announcements: Announcements = {
      onDragStart: () => t("picked_up", { what: what() }),
      onDragMove: () => undefined,
      onDragOver: ({ over }) => (over ? t("over", { what: what(), target: targetDescription(targetLabel(over.data.current), t) }) : undefined),
      onDragEnd: ({ over }) =>
        over ? t("dropped", { what: what(), target: targetDescription(targetLabel(over.data.current), t) }) : t("dropped_nowhere", { what: what() }),
      onDragCancel: () => t("cancelled", { what: what() }),
    };
    return { announcements, screenReaderInstructions: { draggable: t("instructions") } };
  }, [t]);

  return (
    <DndContext
      id={helpId}
      measuring={measuring}
      sensors={sensors}
      collisionDetection={collisionDetection}
      accessibility={accessibility}
      onDragStart={onDragStart}
      onDragOver={onDragOver}
      onDragEnd={onDragEnd}
      onDragCancel={endDrag}
    >
      <MeasureLink />
      <DragHelpContext.Provider value={helpId}>{children}</DragHelpContext.Provider>
      <DragChip />
    </DndContext>
  );
}
