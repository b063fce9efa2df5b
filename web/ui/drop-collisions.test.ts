import { getClientRect, pointerWithin, type ClientRect, type Collision, type DroppableContainer, type UniqueIdentifier } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";

import type { DropTargetData } from "./drag-source-data";
import { collisionsByKind } from "./drop-collisions";

type Box = Pick<ClientRect, "top" | "left" | "width" | "height">;

/** An element standing at `box`, with no transform, as the kit's measure reads one. */
function element(box: Box) {
  const rect = { ...box, bottom: box.top + box.height, right: box.left + box.width, x: box.left, y: box.top };
  const view = { getComputedStyle: () => ({ transform: "none", transformOrigin: "0px 0px" }) };
  return { nodeType: 1, ownerDocument: { defaultView: view }, getBoundingClientRect: () => rect } as unknown as HTMLElement;
}

const target = (accepts: string[]): DropTargetData => ({ accepts, drop: () => undefined, element: () => null });

/** A container as the kit registers one; `measured` false for one the kit has not measured yet. */
function container(id: string, box: Box, accepts: string[], measured = true): DroppableContainer {
  const node = element(box);
  return {
    id,
    key: id,
    disabled: false,
    data: { current: target(accepts) },
    node: { current: node },
    rect: { current: measured ? getClientRect(node, { ignoreTransform: true }) : null },
  } as DroppableContainer;
}

/** The collisions as the layer found them before: the kit's containment over the rectangles the
 * kit measured, for the containers of the dragged kind. */
function reference(containers: DroppableContainer[], pointer: { x: number; y: number }, kind: string): Collision[] {
  const accepted = containers.filter((c) => (c.data.current as DropTargetData).accepts.includes(kind));
  const droppableRects = new Map<UniqueIdentifier, ClientRect>();
  for (const c of accepted) if (c.rect.current) droppableRects.set(c.id, getClientRect(c.node.current!, { ignoreTransform: true }));
  return pointerWithin({ droppableContainers: accepted, droppableRects, pointerCoordinates: pointer, active: null as never, collisionRect: null as never });
}

// A column of 52 px rows, a wider target holding two of them, a target of another kind over the
// first row, one the kit has not measured yet, and a strip below.
const scene = [
  ...Array.from({ length: 6 }, (_, i) => container(`row:${i}`, { top: 36 + i * 52, left: 0, width: 600, height: 52 }, ["tracks"])),
  container("block", { top: 88, left: 0, width: 800, height: 104 }, ["tracks", "playlist"]),
  container("other-kind", { top: 36, left: 0, width: 600, height: 52 }, ["playlist"]),
  container("unmeasured", { top: 400, left: 0, width: 600, height: 30 }, ["tracks"], false),
  container("strip", { top: 360, left: 0, width: 600, height: 32 }, ["tracks", "playlist"]),
];

const ids = (collisions: Collision[]) => collisions.map((c) => [c.id, c.data?.value]);

describe("pointer collisions over the targets' boxes", () => {
  it.each<[string, { x: number; y: number }, string]>([
    ["inside one row", { x: 300, y: 60 }, "tracks"],
    ["on the border between two rows (both hold it)", { x: 300, y: 88 }, "tracks"],
    ["inside a row and the wider block: nearest corners first", { x: 100, y: 120 }, "tracks"],
    ["inside the block only, right of the rows", { x: 700, y: 150 }, "tracks"],
    ["on the block's corner", { x: 800, y: 192 }, "tracks"],
    ["another kind over the first row", { x: 300, y: 60 }, "playlist"],
    ["over the target the kit has not measured", { x: 300, y: 410 }, "tracks"],
    ["over the strip", { x: 10, y: 370 }, "playlist"],
    ["over nothing", { x: 300, y: 10 }, "tracks"],
    ["left of everything", { x: -1, y: 60 }, "tracks"],
  ])("%s: the same targets in the same order as the kit's rectangles give", (_case, pointer, kind) => {
    const args = { droppableContainers: scene, droppableRects: new Map(), pointerCoordinates: pointer, active: null as never, collisionRect: null as never };
    const found = collisionsByKind(args, false, kind);
    expect(ids(found)).toEqual(ids(reference(scene, pointer, kind)));
  });

  it("a row element handed to another place answers where it stands now", () => {
    const moved = container("row:moved", { top: 36, left: 0, width: 600, height: 52 }, ["tracks"]);
    // The element now stands 520 px lower; the kit's stored rectangle still says the old place.
    const now = element({ top: 556, left: 0, width: 600, height: 52 });
    moved.node.current = now;
    const args = { droppableContainers: [moved], droppableRects: new Map(), pointerCoordinates: { x: 10, y: 580 }, active: null as never, collisionRect: null as never };
    expect(collisionsByKind(args, false, "tracks").map((c) => c.id)).toEqual(["row:moved"]);
    expect(collisionsByKind({ ...args, pointerCoordinates: { x: 10, y: 60 } }, false, "tracks")).toEqual([]);
  });

  it("a keyboard drag before its first arrow is over nothing", () => {
    const args = { droppableContainers: scene, droppableRects: new Map(), pointerCoordinates: null, active: null as never, collisionRect: { top: 36, left: 0, width: 10, height: 10, bottom: 46, right: 10 } };
    expect(collisionsByKind(args, false, "tracks")).toEqual([]);
  });
});
