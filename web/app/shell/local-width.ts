// A width shown locally while a handle is dragged or its keys write. The local value stays over
// the stored width it was made on and over the handle's own writes still landing one after
// another, so a key pressed before the previous write has landed steps from what is shown. It is
// dropped once the stored width reaches it, or when the stored width changes to anything else
// (a change from elsewhere, or a write put back after a failure).
import { useCallback, useState } from "react";

interface Local {
  width: number;
  over: number;
  written: readonly number[];
}

const holds = (local: Local | null, stored: number): local is Local =>
  local !== null && (stored === local.over || local.written.includes(stored));

export interface LocalWidth {
  shown: number;
  /** Shows `width` locally; null drops the local width. */
  preview: (width: number | null) => void;
  /** Notes that `width` was sent as a write, so that its landing keeps the local width. */
  written: (width: number) => void;
}

export function useLocalWidth(stored: number): LocalWidth {
  const [local, setLocal] = useState<Local | null>(null);
  // Settled while rendering a new stored width, before anything is shown from it.
  const [seen, setSeen] = useState(stored);
  if (seen !== stored) {
    setSeen(stored);
    if (local !== null && (stored === local.width || !holds(local, stored))) setLocal(null);
  }
  const preview = useCallback(
    (width: number | null) =>
      setLocal((current) => (width === null ? null : { width, over: stored, written: holds(current, stored) ? current.written : [] })),
    [stored],
  );
  const written = useCallback((width: number) => setLocal((current) => current && { ...current, written: [...current.written, width] }), []);
  return { shown: holds(local, stored) ? local.width : stored, preview, written };
}
