// Where the drop targets stand, for the pointer's collisions: each target's box read from its
// element with one `getBoundingClientRect` (no style reads), handed to the kit's own containment
// test in place of the kit's stored rectangles. The kit keeps a rectangle per target from when it
// last measured it, adjusting it by the scroll since; a row element that a virtual list hands to
// another index without a scroll of its own keeps the old place there, while its box here is
// where it stands now.
import type { ClientRect, DroppableContainer, UniqueIdentifier } from "@dnd-kit/core";

/** The boxes of the containers the kit has measured (it knows no other as a target), by id. */
export function currentBoxes(containers: readonly DroppableContainer[]): Map<UniqueIdentifier, ClientRect> {
  const boxes = new Map<UniqueIdentifier, ClientRect>();
  for (const container of containers) {
    const element = container.node.current;
    if (element && container.rect.current) boxes.set(container.id, boxOf(element));
  }
  return boxes;
}

/** The element's box as the kit measures one (for an element without a transform of its own). */
export function boxOf(element: Element): ClientRect {
  const { top, left, width, height, bottom, right } = element.getBoundingClientRect();
  return { top, left, width, height, bottom, right };
}
