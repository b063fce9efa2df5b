// What a drag source and a drop target hand the kit, and the checks the layer reads them with.
import type { DragPayload } from "./drag-payload";
import type { DropEdge } from "./drop-edge";

export interface DragSourceData {
  kind: string;
  label?: string;
  count?: number | (() => number);
  resolve: () => Promise<unknown>;
}

export interface DropTargetData {
  accepts: readonly string[];
  label?: string;
  edge?: (ratio: number, kind: string) => DropEdge | null;
  drop: (payload: DragPayload, edge: DropEdge | null) => unknown;
  element: () => HTMLElement | null;
}

/** A source's data starts a drag only with a string kind and a resolve function. */
export function isDragSourceData(value: unknown): value is DragSourceData {
  if (typeof value !== "object" || value === null) return false;
  const data = value as Partial<DragSourceData>;
  return typeof data.kind === "string" && typeof data.resolve === "function";
}

export function isDropTargetData(value: unknown): value is DropTargetData {
  if (typeof value !== "object" || value === null) return false;
  const data = value as Partial<DropTargetData>;
  return Array.isArray(data.accepts) && typeof data.drop === "function" && typeof data.element === "function";
}

/** True when the target behind `data` takes drags of `kind`. */
export const acceptsKind = (data: unknown, kind: string | undefined): boolean =>
  kind !== undefined && isDropTargetData(data) && data.accepts.includes(kind);
