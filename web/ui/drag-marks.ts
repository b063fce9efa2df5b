// Which drag source is lifted and which drop target is under the drag, each readable for one id.
// A row subscribes to its own id only, so when the target under the pointer changes, the two rows
// whose marks change draw again and no other; the kit's own context, which changes with every
// target passed, stays with the sources' and targets' bindings, which draw nothing.
import { useCallback, useSyncExternalStore } from "react";

const listeners = new Map<string, Set<() => void>>();
let liftedId: string | null = null;
let overId: string | null = null;

function notify(id: string | null): void {
  if (id === null) return;
  const held = listeners.get(id);
  if (held) for (const listener of [...held]) listener();
}

function subscribe(id: string, listener: () => void): () => void {
  let held = listeners.get(id);
  if (!held) listeners.set(id, (held = new Set()));
  held.add(listener);
  return () => {
    held.delete(listener);
    if (held.size === 0 && listeners.get(id) === held) listeners.delete(id);
  };
}

export const dragMarks = {
  /** The source `id` is lifted; nothing is under the drag yet. */
  lift(id: string): void {
    const was = [liftedId, overId];
    liftedId = id;
    overId = null;
    for (const changed of new Set([...was, id])) notify(changed);
  },
  /** The target under the drag is now `id` (null: none). */
  over(id: string | null): void {
    if (id === overId) return;
    const was = overId;
    overId = id;
    notify(was);
    notify(id);
  },
  /** The drag is over: nothing lifted, nothing under it. */
  clear(): void {
    const was = [liftedId, overId];
    liftedId = null;
    overId = null;
    for (const changed of new Set(was)) notify(changed);
  },
};

/** True while the source `id` is lifted. */
export function useLifted(id: string): boolean {
  const listen = useCallback((listener: () => void) => subscribe(id, listener), [id]);
  return useSyncExternalStore(listen, () => liftedId === id);
}

/** True while the drag is over the target `id`. */
export function useOver(id: string): boolean {
  const listen = useCallback((listener: () => void) => subscribe(id, listener), [id]);
  return useSyncExternalStore(listen, () => overId === id);
}
