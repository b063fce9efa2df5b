// A width shown locally while a handle is dragged. The local value belongs to the stored width
// it was made over: once the stored width changes (the release's own write, or a change from
// elsewhere), it is discarded.
import { useCallback, useState } from "react";

export function useLocalWidth(stored: number): [number, (width: number | null) => void] {
  const [local, setLocal] = useState<{ width: number; over: number } | null>(null);
  const shown = local !== null && local.over === stored ? local.width : stored;
  const set = useCallback((width: number | null) => setLocal(width === null ? null : { width, over: stored }), [stored]);
  return [shown, set];
}
