// Which targets a drag is over. Targets of other kinds are never over; the pointer picks by
// containment in the targets' boxes where they stand now (the kit's own containment test and
// order, given fresh boxes), the keyboard by the nearest centre once an arrow has moved the drag
// (a keyboard drag starts over nothing, so its first words are how to move it, and Enter before
// any move drops nowhere).
import { closestCenter, pointerWithin, type CollisionDetection } from "@dnd-kit/core";

import { acceptsKind } from "./drag-source-data";
import { currentBoxes } from "./drop-boxes";

export function collisionsByKind(args: Parameters<CollisionDetection>[0], keyboardMoved: boolean, kind: string | undefined): ReturnType<CollisionDetection> {
  if (!args.pointerCoordinates && !keyboardMoved) return [];
  const droppableContainers = args.droppableContainers.filter((container) => acceptsKind(container.data.current, kind));
  const accepted = { ...args, droppableContainers };
  return args.pointerCoordinates ? pointerWithin({ ...accepted, droppableRects: currentBoxes(droppableContainers) }) : closestCenter(accepted);
}
