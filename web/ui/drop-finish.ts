// The end of a drop, once the drag state is idle: resolve the payload the source promised, check
// it, and hand it to the target. A failure of either goes to `onFailure` once.
import { isDragPayload } from "./drag-payload";
import type { DropTargetData } from "./drag-source-data";
import type { DropEdge } from "./drop-edge";

/** Resolves `resolve` and drops the result on `target` when it is a payload of `kind`; a payload
 * of another shape or kind is dropped silently. */
export async function finishDrop(
  kind: string,
  resolve: () => Promise<unknown>,
  target: DropTargetData,
  edge: DropEdge | null,
  onFailure: (error: unknown) => void,
): Promise<void> {
  try {
    const payload = await resolve();
    if (!isDragPayload(payload) || payload.kind !== kind) return;
    await target.drop(payload, edge);
  } catch (error) {
    onFailure(error);
  }
}
